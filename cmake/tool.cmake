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

enable_testing()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(t gtest gtest_main gmock gmock_main)
  target_compile_options(${t} PRIVATE -w)
endforeach()

# The tests run the built tool as a subprocess, as a player would.
include(GoogleTest)
file(GLOB HQX_TOOL_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/tool/*.cpp)
add_executable(tool_tests ${HQX_TOOL_TEST_SOURCES} tools/harlequinox/quoting.cpp)
target_link_libraries(tool_tests PRIVATE gtest_main)
target_compile_definitions(tool_tests PRIVATE HQX_TOOL_PATH="$<TARGET_FILE:harlequinox>")
add_dependencies(tool_tests harlequinox)
gtest_discover_tests(tool_tests DISCOVERY_MODE PRE_TEST PROPERTIES LABELS tool)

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
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fuzz-text-corpus
    COMMAND text_lookup_fuzz -max_total_time=${HQX_FUZZ_SECONDS} -max_len=4096
      -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz-text-
      ${CMAKE_BINARY_DIR}/fuzz-text-corpus ${CMAKE_SOURCE_DIR}/fuzz/text_corpus
    DEPENDS config_reader_fuzz text_lookup_fuzz
    USES_TERMINAL)
endif()
