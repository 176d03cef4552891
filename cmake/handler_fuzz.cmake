# The handlers' fuzz targets: one table per file fuzz/handlers/NAME_fuzz.cpp,
# all of them with the harness fuzz/handler_fuzz.cpp in one object library
# on the substitute host. In every substitute host tree NAME_handlers_replay
# runs as the test NAME_handlers_corpus over the seed folder
# fuzz/handlers/NAME_corpus, and handler_sites_test checks the tables
# against the listed sites; a tree configured with clang and HQX_FUZZ
# builds the libFuzzer program NAME_handlers_fuzz instead (the Makefile's
# `make fuzz-NAME` runs it). The files are the list of targets.
file(GLOB HQX_HANDLER_FUZZ_TABLES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/handlers/*_fuzz.cpp)

add_library(hqx_handler_fuzz OBJECT ${CMAKE_SOURCE_DIR}/fuzz/handler_fuzz.cpp
  ${HQX_HANDLER_FUZZ_TABLES})
target_link_libraries(hqx_handler_fuzz PUBLIC hqx_substitute_host)

foreach(table ${HQX_HANDLER_FUZZ_TABLES})
  get_filename_component(name ${table} NAME_WE)
  string(REGEX REPLACE "_fuzz$" "" name ${name})
  set(seeds ${CMAKE_SOURCE_DIR}/fuzz/handlers/${name}_corpus)
  if(NOT HQX_FUZZ)
    set(program ${name}_handlers_replay)
    add_executable(${program} ${CMAKE_SOURCE_DIR}/fuzz/handler_fuzz_main.cpp
      ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
    add_test(NAME ${name}_handlers_corpus COMMAND ${program} ${seeds})
    set_tests_properties(${name}_handlers_corpus PROPERTIES LABELS fuzz)
  else()
    set(program ${name}_handlers_fuzz)
    add_executable(${program} EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/fuzz/handler_fuzz_main.cpp)
    target_link_options(${program} PRIVATE -fsanitize=fuzzer)
  endif()
  target_compile_definitions(${program} PRIVATE HQX_HANDLER_TARGET="${name}")
  target_link_libraries(${program} PRIVATE hqx_handler_fuzz)
endforeach()

if(NOT HQX_FUZZ)
  add_executable(handler_sites_test ${CMAKE_SOURCE_DIR}/fuzz/handler_sites_test.cpp)
  target_link_libraries(handler_sites_test PRIVATE hqx_handler_fuzz gtest_main)
  gtest_discover_tests(handler_sites_test DISCOVERY_MODE PRE_TEST PROPERTIES LABELS fuzz)
endif()
