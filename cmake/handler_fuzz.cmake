# The handlers' fuzz targets (fuzz/handlers/NAME_fuzz.cpp on fuzz/handler_fuzz.cpp
# and the substitute host). In every substitute host tree NAME_handlers_replay
# runs as the test NAME_handlers_corpus over the seed folder
# fuzz/handlers/NAME_corpus; a tree configured with clang and HQX_FUZZ also
# builds the libFuzzer program NAME_handlers_fuzz instead (the Makefile's
# `make fuzz-NAME` runs it).
set(HQX_HANDLER_FUZZ_TARGETS vehicles characters weapons colours voice missions frame)

foreach(name ${HQX_HANDLER_FUZZ_TARGETS})
  set(sources ${CMAKE_SOURCE_DIR}/fuzz/handlers/${name}_fuzz.cpp
    ${CMAKE_SOURCE_DIR}/fuzz/handler_fuzz.cpp)
  set(seeds ${CMAKE_SOURCE_DIR}/fuzz/handlers/${name}_corpus)
  if(NOT HQX_FUZZ)
    add_executable(${name}_handlers_replay ${sources} ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
    target_link_libraries(${name}_handlers_replay PRIVATE hqx_substitute_host)
    add_test(NAME ${name}_handlers_corpus COMMAND ${name}_handlers_replay ${seeds})
    set_tests_properties(${name}_handlers_corpus PROPERTIES LABELS fuzz)
  else()
    add_executable(${name}_handlers_fuzz EXCLUDE_FROM_ALL ${sources})
    target_link_libraries(${name}_handlers_fuzz PRIVATE hqx_substitute_host)
    target_link_options(${name}_handlers_fuzz PRIVATE -fsanitize=fuzzer)
  endif()
endforeach()
