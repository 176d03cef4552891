# The companion tool for Linux and its tests.

# clang 14 cannot constant-evaluate libstdc++ 12's std::string constructor,
# so constinit settings do not compile there. The tool does not need the
# load-order guarantee constinit checks: a clang tool tree (the fuzzing one)
# drops the keyword; gcc trees, and every plug-in tree, keep it.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  include(CheckCXXSourceCompiles)
  check_cxx_source_compiles("#include <string>\nconstinit std::string s;\nint main() {}"
    HQX_CONSTINIT_STRING)
  if(NOT HQX_CONSTINIT_STRING)
    set(HQX_NO_CONSTINIT constinit=)
    target_compile_definitions(hqx_host_free PUBLIC ${HQX_NO_CONSTINIT})
  endif()
endif()

file(GLOB HQX_TOOL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/harlequinox/*.cpp)
add_executable(harlequinox ${HQX_TOOL_SOURCES})
target_link_libraries(harlequinox PRIVATE hqx_host_free)
target_include_directories(harlequinox PRIVATE ${CMAKE_BINARY_DIR}/generated)

enable_testing()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(t gtest gtest_main gmock gmock_main)
  target_compile_options(${t} PRIVATE -w)
endforeach()

# The tests run the built tool as a subprocess, as a player would.
include(GoogleTest)
file(GLOB HQX_TOOL_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/tool/*.cpp)
# They also call the settings page's entry into the rules, built natively.
add_executable(tool_tests ${HQX_TOOL_TEST_SOURCES} ${HQX_PAGE_SOURCES} ${HQX_PAGE_TOOL_SOURCES})
target_link_libraries(tool_tests PRIVATE hqx_host_free gtest_main)
target_include_directories(tool_tests PRIVATE ${CMAKE_SOURCE_DIR}/tools/harlequinox
  ${CMAKE_BINARY_DIR}/generated)
target_compile_definitions(tool_tests PRIVATE HQX_TOOL_PATH="$<TARGET_FILE:harlequinox>"
  HQX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_dependencies(tool_tests harlequinox)
# The fixture executable for the Wine check of the Windows tool.
add_executable(write_fixture_exe tests/tool/fixture/write_fixture_exe.cpp)
target_include_directories(write_fixture_exe PRIVATE ${CMAKE_SOURCE_DIR}/src)
gtest_discover_tests(tool_tests DISCOVERY_MODE PRE_TEST PROPERTIES LABELS tool)
include(cmake/fuzz_replay.cmake)
# The settings page's entry into the rules, built natively.
hqx_fuzz_replay(page_call SOURCES ${CMAKE_SOURCE_DIR}/fuzz/page_call_fuzz.cpp
  ${HQX_PAGE_SOURCES} ${HQX_PAGE_TOOL_SOURCES}
  FOLDERS ${CMAKE_SOURCE_DIR}/fuzz/page_call_corpus)
target_include_directories(page_call_replay PRIVATE ${CMAKE_SOURCE_DIR}/tools/harlequinox
  ${CMAKE_BINARY_DIR}/generated)
# The reader of save games ("harlequinox save").
set(HQX_SAVE_READER_SOURCES tools/harlequinox/save_report.cpp
  tools/harlequinox/mission_order_output.cpp)
list(TRANSFORM HQX_SAVE_READER_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/
  OUTPUT_VARIABLE hqx_save_reader_sources)
hqx_fuzz_replay(save_reader SOURCES ${CMAKE_SOURCE_DIR}/fuzz/save_reader_fuzz.cpp
  ${hqx_save_reader_sources} FOLDERS ${CMAKE_SOURCE_DIR}/fuzz/save_corpus)
target_include_directories(save_reader_replay PRIVATE ${CMAKE_SOURCE_DIR}/tools/harlequinox)

# Fuzzing the configuration reader with libFuzzer, when the compiler is
# clang: `cmake --build <tree> --target fuzz` runs it for HQX_FUZZ_SECONDS.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(HQX_FUZZ_SECONDS 60 CACHE STRING "How long the fuzz target runs")
  set(HQX_FUZZ_FLAGS -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -g)

  # The fuzz target NAME of fuzz/NAME.cpp and the SOURCES it reads with,
  # which find their headers in INCLUDES.
  function(hqx_fuzz_target name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;INCLUDES")
    add_executable(${name} EXCLUDE_FROM_ALL fuzz/${name}.cpp ${arg_SOURCES})
    target_include_directories(${name} PRIVATE ${arg_INCLUDES})
    target_compile_definitions(${name} PRIVATE ${HQX_NO_CONSTINIT})
    target_compile_options(${name} PRIVATE ${HQX_FUZZ_FLAGS})
    target_link_options(${name} PRIVATE ${HQX_FUZZ_FLAGS})
  endfunction()

  # Sets OUT to the commands that run the fuzz target NAME for
  # HQX_FUZZ_SECONDS on inputs of at most MAX_LEN bytes, with the further
  # libFuzzer OPTIONS: its corpus grows in fuzz-TAGcorpus of the tree, from
  # the SEEDS folders, and the inputs that fail land beside it as fuzz-TAG*.
  function(hqx_fuzz_commands out name tag max_len)
    cmake_parse_arguments(PARSE_ARGV 4 arg "" "" "OPTIONS;SEEDS")
    set(${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fuzz-${tag}corpus
      COMMAND ${name} -max_total_time=${HQX_FUZZ_SECONDS} -max_len=${max_len} ${arg_OPTIONS}
        -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz-${tag} ${CMAKE_BINARY_DIR}/fuzz-${tag}corpus
        ${arg_SEEDS}
      PARENT_SCOPE)
  endfunction()

  hqx_fuzz_target(config_reader_fuzz SOURCES src/frame/config_reader.cpp
    INCLUDES ${CMAKE_SOURCE_DIR}/src)
  hqx_fuzz_target(executable_reader_fuzz SOURCES tools/harlequinox/pe_image.cpp
    INCLUDES ${CMAKE_SOURCE_DIR}/tools/harlequinox ${CMAKE_SOURCE_DIR}/src)
  hqx_fuzz_target(settings_code_fuzz
    SOURCES tools/harlequinox/settings_code.cpp tools/harlequinox/settings_words.cpp
      src/frame/config_reader.cpp
    INCLUDES ${CMAKE_SOURCE_DIR}/tools/harlequinox ${CMAKE_SOURCE_DIR}/src)
  # The settings page's requests to the rules: `--target fuzz-page`.
  hqx_fuzz_target(page_call_fuzz
    SOURCES ${HQX_PAGE_SOURCES} ${HQX_PAGE_TOOL_SOURCES} ${HQX_PAGE_HOST_FREE_SOURCES}
    INCLUDES ${CMAKE_SOURCE_DIR}/tools/harlequinox ${CMAKE_SOURCE_DIR}/src
      ${CMAKE_BINARY_DIR}/generated)
  hqx_fuzz_commands(commands page_call_fuzz page- 65536
    SEEDS ${CMAKE_SOURCE_DIR}/fuzz/page_call_corpus)
  add_custom_target(fuzz-page ${commands} DEPENDS page_call_fuzz USES_TERMINAL)
  # The warnings the tool and the settings page give about a config.cfg.
  hqx_fuzz_target(config_warnings_fuzz SOURCES ${HQX_TOOL_RULE_SOURCES} src/frame/config_reader.cpp
    INCLUDES ${CMAKE_SOURCE_DIR}/src)
  hqx_fuzz_commands(commands config_warnings_fuzz config-warnings- 65536
    OPTIONS -dict=${CMAKE_SOURCE_DIR}/fuzz/config.dict
    SEEDS ${CMAKE_SOURCE_DIR}/fuzz/corpus ${CMAKE_SOURCE_DIR}/fuzz/config_warnings_corpus)
  add_custom_target(fuzz-config-warnings ${commands} DEPENDS config_warnings_fuzz USES_TERMINAL)
  hqx_fuzz_commands(commands settings_code_fuzz settings-code- 4096
    SEEDS ${CMAKE_SOURCE_DIR}/fuzz/settings_code_corpus)
  add_custom_target(fuzz-settings-code ${commands} DEPENDS settings_code_fuzz USES_TERMINAL)
  hqx_fuzz_commands(commands executable_reader_fuzz executable- 65536
    SEEDS ${CMAKE_SOURCE_DIR}/fuzz/executable_corpus)
  add_custom_target(fuzz-executable ${commands} DEPENDS executable_reader_fuzz USES_TERMINAL)
  hqx_fuzz_target(save_reader_fuzz SOURCES ${HQX_SAVE_READER_SOURCES} src/frame/config_reader.cpp
    src/frame/random.cpp src/missions/mission_order.cpp
    INCLUDES ${CMAKE_SOURCE_DIR}/tools/harlequinox ${CMAKE_SOURCE_DIR}/src)
  hqx_fuzz_commands(commands save_reader_fuzz save- 4096
    SEEDS ${CMAKE_SOURCE_DIR}/fuzz/save_corpus)
  add_custom_target(fuzz-save ${commands} DEPENDS save_reader_fuzz USES_TERMINAL)
  hqx_fuzz_target(cutscene_reader_fuzz SOURCES src/characters/cutscene_reader.cpp
    INCLUDES ${CMAKE_SOURCE_DIR}/src)
  # The copy of the host's text tables and the text lookup's answers.
  hqx_fuzz_target(text_lookup_fuzz
    SOURCES src/voice/text_cache.cpp src/voice/text_answer.cpp src/voice/subtitle_map.cpp
    INCLUDES ${CMAKE_SOURCE_DIR}/src)
  hqx_fuzz_commands(config_commands config_reader_fuzz "" 1048576
    OPTIONS -dict=${CMAKE_SOURCE_DIR}/fuzz/config.dict SEEDS ${CMAKE_SOURCE_DIR}/fuzz/corpus)
  hqx_fuzz_commands(cutscene_commands cutscene_reader_fuzz cutscene- 65536
    SEEDS ${CMAKE_SOURCE_DIR}/fuzz/cutscene_corpus)
  hqx_fuzz_commands(text_commands text_lookup_fuzz text- 4096
    SEEDS ${CMAKE_SOURCE_DIR}/fuzz/text_corpus)
  add_custom_target(fuzz ${config_commands} ${cutscene_commands} ${text_commands}
    DEPENDS config_reader_fuzz cutscene_reader_fuzz text_lookup_fuzz
    USES_TERMINAL)

  # Paths and arguments between UTF-8 and UTF-16.
  hqx_fuzz_target(wide_text_fuzz INCLUDES ${CMAKE_SOURCE_DIR}/src)
  hqx_fuzz_commands(commands wide_text_fuzz wide-text- 4096
    SEEDS ${CMAKE_SOURCE_DIR}/fuzz/wide_text_corpus)
  add_custom_target(fuzz-wide-text ${commands} DEPENDS wide_text_fuzz USES_TERMINAL)

  # The plug-in's reader of the main module's headers.
  hqx_fuzz_target(image_headers_fuzz SOURCES src/frame/image_headers.cpp
    INCLUDES ${CMAKE_SOURCE_DIR}/src)
  hqx_fuzz_commands(commands image_headers_fuzz image-headers- 8192
    SEEDS ${CMAKE_SOURCE_DIR}/fuzz/image_headers_corpus)
  add_custom_target(fuzz-image-headers ${commands} DEPENDS image_headers_fuzz USES_TERMINAL)
  # The script vehicle selection under any model, position, name and host
  # answers: `cmake --build <tree> --target fuzz-vehicles`.
  hqx_fuzz_target(script_vehicle_fuzz
    SOURCES src/vehicles/pattern_table.cpp src/vehicles/vehicle_classes.cpp src/frame/random.cpp
    INCLUDES ${CMAKE_SOURCE_DIR}/src)
  hqx_fuzz_commands(commands script_vehicle_fuzz vehicles- 4096)
  add_custom_target(fuzz-vehicles ${commands} DEPENDS script_vehicle_fuzz USES_TERMINAL)

  # The RC, parked and traffic rules under any model and settings:
  # `cmake --build <tree> --target fuzz-world-vehicles`.
  hqx_fuzz_target(world_vehicle_rules_fuzz
    SOURCES src/vehicles/world_vehicle_rules.cpp src/vehicles/vehicle_classes.cpp
    INCLUDES ${CMAKE_SOURCE_DIR}/src)
  hqx_fuzz_commands(commands world_vehicle_rules_fuzz world-vehicles- 4096)
  add_custom_target(fuzz-world-vehicles ${commands} DEPENDS world_vehicle_rules_fuzz
    USES_TERMINAL)
endif()
