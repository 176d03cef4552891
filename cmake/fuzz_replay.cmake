# Every fuzz target of the plug-in's readers also runs as an ordinary test
# over its seed inputs (which keep every input that made a fuzzing run
# fail), in each tree that runs tests, with that tree's compiler and
# sanitizers (the Windows tree's under Wine).
#
#   hqx_fuzz_replay(NAME SOURCES... FOLDERS folder...)
# builds NAME_replay from the target's SOURCES, fuzz/replay_main.cpp and the
# host-free library, and adds the test NAME_corpus, which replays every file
# of the FOLDERS.
function(hqx_fuzz_replay name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;FOLDERS")
  add_executable(${name}_replay ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
  target_link_libraries(${name}_replay PRIVATE hqx_host_free)
  add_test(NAME ${name}_corpus COMMAND ${name}_replay ${ARG_FOLDERS})
  set_tests_properties(${name}_corpus PROPERTIES LABELS fuzz)
  if(HQX_BUILD STREQUAL "windows")
    # The Windows build of the reader runs under Wine, one test at a time.
    target_link_options(${name}_replay PRIVATE ${HQX_STATIC_RUNTIME})
    set_target_properties(${name}_replay PROPERTIES
      CROSSCOMPILING_EMULATOR "sh;${CMAKE_SOURCE_DIR}/cmake/run_under_wine.sh")
    set_tests_properties(${name}_corpus PROPERTIES RESOURCE_LOCK wine)
  endif()
endfunction()

hqx_fuzz_replay(config_reader
  SOURCES ${CMAKE_SOURCE_DIR}/fuzz/config_reader_fuzz.cpp
  FOLDERS ${CMAKE_SOURCE_DIR}/fuzz/corpus)
hqx_fuzz_replay(image_headers
  SOURCES ${CMAKE_SOURCE_DIR}/fuzz/image_headers_fuzz.cpp
  FOLDERS ${CMAKE_SOURCE_DIR}/fuzz/image_headers_corpus)
hqx_fuzz_replay(cutscene_reader
  SOURCES ${CMAKE_SOURCE_DIR}/fuzz/cutscene_reader_fuzz.cpp
  FOLDERS ${CMAKE_SOURCE_DIR}/fuzz/cutscene_corpus)
hqx_fuzz_replay(wide_text
  SOURCES ${CMAKE_SOURCE_DIR}/fuzz/wide_text_fuzz.cpp
  FOLDERS ${CMAKE_SOURCE_DIR}/fuzz/wide_text_corpus)
hqx_fuzz_replay(text_lookup
  SOURCES ${CMAKE_SOURCE_DIR}/fuzz/text_lookup_fuzz.cpp
  FOLDERS ${CMAKE_SOURCE_DIR}/fuzz/text_corpus)
list(TRANSFORM HQX_TOOL_RULE_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE hqx_tool_rules)
hqx_fuzz_replay(config_warnings
  SOURCES ${CMAKE_SOURCE_DIR}/fuzz/config_warnings_fuzz.cpp ${hqx_tool_rules}
  FOLDERS ${CMAKE_SOURCE_DIR}/fuzz/corpus ${CMAKE_SOURCE_DIR}/fuzz/config_warnings_corpus)
