# The substitute host: the plug-in sources built for 32-bit Linux, linked
# into test programs that lay out the host's address range themselves.
enable_testing()

option(HQX_FUZZ "Also build the handlers' fuzz targets (clang, with HQX_SANITIZE)" OFF)

# clang 14 cannot constant-evaluate libstdc++ 12's std::string constructor;
# a clang tree drops the keyword, as the clang tool tree does.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  include(CheckCXXSourceCompiles)
  check_cxx_source_compiles("#include <string>\nconstinit std::string s;\nint main() {}"
    HQX_CONSTINIT_STRING)
  if(NOT HQX_CONSTINIT_STRING)
    target_compile_definitions(hqx_host_free PUBLIC constinit=)
  endif()
  # Position-dependent code: clang turns a call of a fixed host address
  # into a relative call, which a position-independent program would move.
  add_compile_options(-fno-pic)
  add_link_options(-no-pie)
endif()

if(HQX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(HQX_FUZZ)
  # Coverage for libFuzzer in every object; only the fuzz targets link it.
  # The plug-in calls host routines through pointer types of its own, which
  # the substitute host's fakes do not share: clang's function type check
  # would report every such call.
  add_compile_options(-fsanitize=fuzzer-no-link -fno-sanitize=function)
endif()

# GoogleTest and GoogleMock from Debian's sources, built for this target.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(t gtest gtest_main gmock gmock_main)
  target_compile_options(${t} PRIVATE -w)
endforeach()

add_library(hqx_plugin STATIC ${HQX_PLUGIN_SOURCES} src/platform/file_system_posix.cpp)
target_link_libraries(hqx_plugin PUBLIC hqx_host_free)

file(GLOB HQX_SUBSTITUTE_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/substitute_host/*.cpp ${CMAKE_SOURCE_DIR}/substitute_host/*.S)
add_library(hqx_substitute_host STATIC ${HQX_SUBSTITUTE_SOURCES})
target_include_directories(hqx_substitute_host PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(hqx_substitute_host PUBLIC hqx_plugin gtest gmock)

include(GoogleTest)
file(GLOB HQX_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/host/*.cpp)
add_executable(host_tests ${HQX_TEST_SOURCES})
target_link_libraries(host_tests PRIVATE hqx_substitute_host gmock gtest)
# Every test in its own process: the plug-in's state is process-wide (a
# direct run of host_tests starts one process per test itself).
gtest_discover_tests(host_tests DISCOVERY_MODE PRE_TEST PROPERTIES LABELS host)
# A maintainer's direct run of several tests at once.
add_test(NAME host_tests_direct_run COMMAND host_tests --gtest_filter=Patching.*:StartUp.*)
set_tests_properties(host_tests_direct_run PROPERTIES LABELS host)

file(GLOB HQX_UNIT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/unit/*.cpp)
if(HQX_UNIT_SOURCES)
  add_executable(unit_tests ${HQX_UNIT_SOURCES})
  target_link_libraries(unit_tests PRIVATE hqx_host_free gmock gtest_main)
  gtest_discover_tests(unit_tests DISCOVERY_MODE PRE_TEST PROPERTIES LABELS unit)
endif()
include(cmake/bench.cmake)
include(cmake/fuzz_replay.cmake)
include(cmake/handler_fuzz.cmake)

# An installer cannot patch an instruction that no site table lists: each
# case of tests/compile/unlisted_sites.cpp must fail to build, and its case 0
# (the listed way) must build, so that the others fail for their own reason.
set(HQX_COMPILE_CHECK ${CMAKE_CXX_COMPILER} -m32 -std=c++20 -fsyntax-only -Wall -Wextra -Werror
  -I${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests/compile/unlisted_sites.cpp)
add_test(NAME unlisted_sites_listed_way_builds COMMAND ${HQX_COMPILE_CHECK} -DUNLISTED_CASE=0)
foreach(case RANGE 1 8)
  add_test(NAME unlisted_sites_case_${case}_does_not_build
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/compile/refused.sh ${HQX_COMPILE_CHECK}
      -DUNLISTED_CASE=${case})
  set_tests_properties(unlisted_sites_case_${case}_does_not_build PROPERTIES LABELS host)
endforeach()
set_tests_properties(unlisted_sites_listed_way_builds PROPERTIES LABELS host)
