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
add_executable(tool_tests ${HQX_TOOL_TEST_SOURCES} tools/harlequinox/quoting.cpp
  tools/harlequinox/settings_code.cpp tools/harlequinox/pe_image.cpp)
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

# Fuzzing the configuration reader with libFuzzer, when the compiler is
# clang: `cmake --build <tree> --target fuzz` runs it for HQX_FUZZ_SECONDS.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(HQX_FUZZ_SECONDS 60 CACHE STRING "How long the fuzz target runs")
  set(HQX_FUZZ_FLAGS -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -g)
  add_executable(config_reader_fuzz EXCLUDE_FROM_ALL
    fuzz/config_reader_fuzz.cpp src/frame/config_reader.cpp)
  target_include_directories(config_reader_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_compile_definitions(config_reader_fuzz PRIVATE ${HQX_NO_CONSTINIT})
  target_compile_options(config_reader_fuzz PRIVATE ${HQX_FUZZ_FLAGS})
  target_link_options(config_reader_fuzz PRIVATE ${HQX_FUZZ_FLAGS})
  add_executable(executable_reader_fuzz EXCLUDE_FROM_ALL
    fuzz/executable_reader_fuzz.cpp tools/harlequinox/pe_image.cpp)
  target_include_directories(executable_reader_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/tools/harlequinox)
  target_compile_options(executable_reader_fuzz PRIVATE ${HQX_FUZZ_FLAGS})
  target_link_options(executable_reader_fuzz PRIVATE ${HQX_FUZZ_FLAGS})
  add_executable(settings_code_fuzz EXCLUDE_FROM_ALL
    fuzz/settings_code_fuzz.cpp tools/harlequinox/settings_code.cpp src/frame/config_reader.cpp)
  target_include_directories(settings_code_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/tools/harlequinox
    ${CMAKE_SOURCE_DIR}/src)
  target_compile_definitions(settings_code_fuzz PRIVATE ${HQX_NO_CONSTINIT})
  target_compile_options(settings_code_fuzz PRIVATE ${HQX_FUZZ_FLAGS})
  target_link_options(settings_code_fuzz PRIVATE ${HQX_FUZZ_FLAGS})
  add_custom_target(fuzz-settings-code
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fuzz-settings-code-corpus
    COMMAND settings_code_fuzz -max_total_time=${HQX_FUZZ_SECONDS} -max_len=4096
      -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz-settings-code-
      ${CMAKE_BINARY_DIR}/fuzz-settings-code-corpus ${CMAKE_SOURCE_DIR}/fuzz/settings_code_corpus
    DEPENDS settings_code_fuzz
    USES_TERMINAL)
  add_custom_target(fuzz-executable
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fuzz-executable-corpus
    COMMAND executable_reader_fuzz -max_total_time=${HQX_FUZZ_SECONDS} -max_len=65536
      -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz-executable-
      ${CMAKE_BINARY_DIR}/fuzz-executable-corpus ${CMAKE_SOURCE_DIR}/fuzz/executable_corpus
    DEPENDS executable_reader_fuzz
    USES_TERMINAL)
  add_executable(cutscene_reader_fuzz EXCLUDE_FROM_ALL
    fuzz/cutscene_reader_fuzz.cpp src/characters/cutscene_reader.cpp)
  target_include_directories(cutscene_reader_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(cutscene_reader_fuzz PRIVATE ${HQX_FUZZ_FLAGS})
  target_link_options(cutscene_reader_fuzz PRIVATE ${HQX_FUZZ_FLAGS})
  # The copy of the host's text tables and the text lookup's answers.
  add_executable(text_lookup_fuzz EXCLUDE_FROM_ALL fuzz/text_lookup_fuzz.cpp
    src/voice/text_cache.cpp src/voice/text_answer.cpp src/voice/subtitle_map.cpp)
  target_include_directories(text_lookup_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_compile_definitions(text_lookup_fuzz PRIVATE ${HQX_NO_CONSTINIT})
  target_compile_options(text_lookup_fuzz PRIVATE ${HQX_FUZZ_FLAGS})
  target_link_options(text_lookup_fuzz PRIVATE ${HQX_FUZZ_FLAGS})
  add_custom_target(fuzz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fuzz-corpus
    COMMAND config_reader_fuzz -max_total_time=${HQX_FUZZ_SECONDS} -max_len=1048576
      -dict=${CMAKE_SOURCE_DIR}/fuzz/config.dict -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz-
      ${CMAKE_BINARY_DIR}/fuzz-corpus ${CMAKE_SOURCE_DIR}/fuzz/corpus
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fuzz-cutscene-corpus
    COMMAND cutscene_reader_fuzz -max_total_time=${HQX_FUZZ_SECONDS} -max_len=65536
      -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz-cutscene-
      ${CMAKE_BINARY_DIR}/fuzz-cutscene-corpus ${CMAKE_SOURCE_DIR}/fuzz/cutscene_corpus
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fuzz-text-corpus
    COMMAND text_lookup_fuzz -max_total_time=${HQX_FUZZ_SECONDS} -max_len=4096
      -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz-text-
      ${CMAKE_BINARY_DIR}/fuzz-text-corpus ${CMAKE_SOURCE_DIR}/fuzz/text_corpus
    DEPENDS config_reader_fuzz cutscene_reader_fuzz text_lookup_fuzz
    USES_TERMINAL)

  # The plug-in's reader of the main module's headers.
  add_executable(image_headers_fuzz EXCLUDE_FROM_ALL
    fuzz/image_headers_fuzz.cpp src/frame/image_headers.cpp)
  target_include_directories(image_headers_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(image_headers_fuzz PRIVATE ${HQX_FUZZ_FLAGS})
  target_link_options(image_headers_fuzz PRIVATE ${HQX_FUZZ_FLAGS})
  add_custom_target(fuzz-image-headers
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fuzz-image-headers-corpus
    COMMAND image_headers_fuzz -max_total_time=${HQX_FUZZ_SECONDS} -max_len=8192
      -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz-image-headers-
      ${CMAKE_BINARY_DIR}/fuzz-image-headers-corpus ${CMAKE_SOURCE_DIR}/fuzz/image_headers_corpus
    DEPENDS image_headers_fuzz
    USES_TERMINAL)
  # The script vehicle selection under any model, position, name and host
  # answers: `cmake --build <tree> --target fuzz-vehicles`.
  add_executable(script_vehicle_fuzz EXCLUDE_FROM_ALL fuzz/script_vehicle_fuzz.cpp
    src/vehicles/pattern_table.cpp src/vehicles/vehicle_classes.cpp src/frame/random.cpp)
  target_include_directories(script_vehicle_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(script_vehicle_fuzz PRIVATE ${HQX_FUZZ_FLAGS})
  target_link_options(script_vehicle_fuzz PRIVATE ${HQX_FUZZ_FLAGS})
  add_custom_target(fuzz-vehicles
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fuzz-vehicles-corpus
    COMMAND script_vehicle_fuzz -max_total_time=${HQX_FUZZ_SECONDS} -max_len=4096
      -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz-vehicles- ${CMAKE_BINARY_DIR}/fuzz-vehicles-corpus
    DEPENDS script_vehicle_fuzz
    USES_TERMINAL)

  # The RC, parked and traffic rules under any model and settings:
  # `cmake --build <tree> --target fuzz-world-vehicles`.
  add_executable(world_vehicle_rules_fuzz EXCLUDE_FROM_ALL fuzz/world_vehicle_rules_fuzz.cpp
    src/vehicles/world_vehicle_rules.cpp src/vehicles/vehicle_classes.cpp)
  target_include_directories(world_vehicle_rules_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_compile_definitions(world_vehicle_rules_fuzz PRIVATE ${HQX_NO_CONSTINIT})
  target_compile_options(world_vehicle_rules_fuzz PRIVATE ${HQX_FUZZ_FLAGS})
  target_link_options(world_vehicle_rules_fuzz PRIVATE ${HQX_FUZZ_FLAGS})
  add_custom_target(fuzz-world-vehicles
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fuzz-world-vehicles-corpus
    COMMAND world_vehicle_rules_fuzz -max_total_time=${HQX_FUZZ_SECONDS} -max_len=4096
      -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz-world-vehicles-
      ${CMAKE_BINARY_DIR}/fuzz-world-vehicles-corpus
    DEPENDS world_vehicle_rules_fuzz
    USES_TERMINAL)
endif()
