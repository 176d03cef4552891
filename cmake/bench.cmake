# Benchmarks of the substitute host: Google Benchmark (the 32-bit library of
# libbenchmark-dev:i386) and callgrind instruction counts.
find_library(HQX_BENCHMARK_LIBRARY benchmark PATHS /usr/lib/i386-linux-gnu NO_DEFAULT_PATH)

# Prints instructions per call; valgrind cannot run a sanitized binary.
find_program(HQX_VALGRIND valgrind)

# The benchmarks of one handler group NAME: the library hqx_SETUP_setup of
# bench/SETUP_setup.cpp, which starts the plug-in and finds the handlers; on
# it the Google Benchmark NAME_bench and the program NAME_once
# (bench/NAME_bench.cpp, bench/NAME_once.cpp and any further sources given);
# and the test NAME_callgrind, which runs bench/SCRIPT on NAME_once for COUNT
# calls.
function(hqx_handler_benchmarks name setup script count)
  add_library(hqx_${setup}_setup STATIC bench/${setup}_setup.cpp)
  target_include_directories(hqx_${setup}_setup PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(hqx_${setup}_setup PUBLIC hqx_substitute_host)
  if(HQX_BENCHMARK_LIBRARY)
    add_executable(${name}_bench bench/${name}_bench.cpp bench/allocation_count.cpp)
    target_link_libraries(${name}_bench PRIVATE hqx_${setup}_setup ${HQX_BENCHMARK_LIBRARY}
      pthread)
  endif()
  add_executable(${name}_once bench/${name}_once.cpp ${ARGN})
  target_link_libraries(${name}_once PRIVATE hqx_${setup}_setup)
  if(HQX_VALGRIND AND NOT HQX_SANITIZE)
    add_test(NAME ${name}_callgrind
      COMMAND sh ${CMAKE_SOURCE_DIR}/bench/${script} $<TARGET_FILE:${name}_once> ${count})
    set_tests_properties(${name}_callgrind PROPERTIES LABELS bench)
  endif()
endfunction()

# The command handler before every script command.
hqx_handler_benchmarks(mission_command mission_command callgrind_mission_command.sh 20000)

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

# The command group handler of the autosave and the credits handler.
hqx_handler_benchmarks(autosave_credits autosave_credits callgrind_autosave_credits.sh 20000)

# The colour handlers the host calls per display colour and per light.
hqx_handler_benchmarks(colour colour callgrind_colours.sh 20000)

# The weapon and pickup handlers, called per character and per pickup.
hqx_handler_benchmarks(weapons weapons callgrind_weapons.sh 20000)

# The hot script vehicle handlers beside their host routines.
hqx_handler_benchmarks(vehicle_handlers vehicle_handlers callgrind_vehicle_handlers.sh 10000)

# The RC handlers on the per-character path and the traffic model choice.
hqx_handler_benchmarks(world_vehicles world_vehicles callgrind_world_vehicles.sh 20000)

# The character handlers that run per frame and per character.
hqx_handler_benchmarks(character_handlers character callgrind_character_handlers.sh 20000)
target_compile_definitions(hqx_character_setup PRIVATE HQX_BENCH_DIR="${CMAKE_SOURCE_DIR}/bench")
# Start-up reads the cutscene file too.
target_link_libraries(startup_once PRIVATE hqx_character_setup)

# The text lookup at the print sites, which runs for every text shown.
hqx_handler_benchmarks(text_lookup text_lookup callgrind_text_lookup.sh 20000
  bench/allocation_count.cpp)
