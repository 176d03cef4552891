# Benchmarks of the substitute host: Google Benchmark (the 32-bit library of
# libbenchmark-dev:i386) and callgrind instruction counts.
find_library(HQX_BENCHMARK_LIBRARY benchmark PATHS /usr/lib/i386-linux-gnu NO_DEFAULT_PATH)

# The command handler before every script command.
add_library(hqx_mission_command_setup STATIC bench/mission_command_setup.cpp)
target_link_libraries(hqx_mission_command_setup PUBLIC hqx_substitute_host)

if(HQX_BENCHMARK_LIBRARY)
  add_executable(mission_command_bench bench/mission_command_bench.cpp bench/allocation_count.cpp)
  target_link_libraries(mission_command_bench PRIVATE hqx_mission_command_setup
    ${HQX_BENCHMARK_LIBRARY} pthread)
endif()

add_executable(mission_command_once bench/mission_command_once.cpp)
target_link_libraries(mission_command_once PRIVATE hqx_mission_command_setup)

# Prints instructions per command; valgrind cannot run a sanitized binary.
find_program(HQX_VALGRIND valgrind)
if(HQX_VALGRIND AND NOT HQX_SANITIZE)
  add_test(NAME mission_command_callgrind
    COMMAND sh ${CMAKE_SOURCE_DIR}/bench/callgrind_mission_command.sh
      $<TARGET_FILE:mission_command_once> 20000)
  set_tests_properties(mission_command_callgrind PROPERTIES LABELS bench)
endif()

# The whole start-up, which runs inside the loader lock at every game start.
if(HQX_BENCHMARK_LIBRARY)
  add_executable(startup_bench bench/startup_bench.cpp bench/allocation_count.cpp)
  target_include_directories(startup_bench PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(startup_bench PRIVATE hqx_substitute_host ${HQX_BENCHMARK_LIBRARY} pthread)
endif()
add_executable(startup_once bench/startup_once.cpp)
target_link_libraries(startup_once PRIVATE hqx_substitute_host)
if(HQX_VALGRIND AND NOT HQX_SANITIZE)
  add_test(NAME startup_callgrind
    COMMAND sh ${CMAKE_SOURCE_DIR}/bench/measure_startup.sh $<TARGET_FILE:startup_once>)
  set_tests_properties(startup_callgrind PROPERTIES LABELS bench)
endif()

# The text lookup at the print sites, which runs for every text shown.
add_library(hqx_text_lookup_setup STATIC bench/text_lookup_setup.cpp)
target_link_libraries(hqx_text_lookup_setup PUBLIC hqx_substitute_host)
if(HQX_BENCHMARK_LIBRARY)
  add_executable(text_lookup_bench bench/text_lookup_bench.cpp bench/allocation_count.cpp)
  target_link_libraries(text_lookup_bench PRIVATE hqx_text_lookup_setup
    ${HQX_BENCHMARK_LIBRARY} pthread)
endif()
add_executable(text_lookup_once bench/text_lookup_once.cpp bench/allocation_count.cpp)
target_link_libraries(text_lookup_once PRIVATE hqx_text_lookup_setup)
if(HQX_VALGRIND AND NOT HQX_SANITIZE)
  add_test(NAME text_lookup_callgrind
    COMMAND sh ${CMAKE_SOURCE_DIR}/bench/callgrind_text_lookup.sh
      $<TARGET_FILE:text_lookup_once> 20000)
  set_tests_properties(text_lookup_callgrind PROPERTIES LABELS bench)
endif()
