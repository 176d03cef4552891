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

# The command group handler of the autosave and the credits handler.
add_library(hqx_frame_handlers_setup STATIC bench/frame_handlers_setup.cpp)
target_link_libraries(hqx_frame_handlers_setup PUBLIC hqx_substitute_host)
if(HQX_BENCHMARK_LIBRARY)
  add_executable(frame_handlers_bench bench/frame_handlers_bench.cpp bench/allocation_count.cpp)
  target_link_libraries(frame_handlers_bench PRIVATE hqx_frame_handlers_setup
    ${HQX_BENCHMARK_LIBRARY} pthread)
endif()
add_executable(frame_handlers_once bench/frame_handlers_once.cpp)
target_link_libraries(frame_handlers_once PRIVATE hqx_frame_handlers_setup)
if(HQX_VALGRIND AND NOT HQX_SANITIZE)
  add_test(NAME frame_handlers_callgrind
    COMMAND sh ${CMAKE_SOURCE_DIR}/bench/callgrind_frame_handlers.sh
      $<TARGET_FILE:frame_handlers_once> 20000)
  set_tests_properties(frame_handlers_callgrind PROPERTIES LABELS bench)
endif()

# The colour handlers the host calls per display colour and per light.
add_library(hqx_colour_setup STATIC bench/colour_setup.cpp)
target_link_libraries(hqx_colour_setup PUBLIC hqx_substitute_host)
if(HQX_BENCHMARK_LIBRARY)
  add_executable(colour_bench bench/colour_bench.cpp bench/allocation_count.cpp)
  target_link_libraries(colour_bench PRIVATE hqx_colour_setup ${HQX_BENCHMARK_LIBRARY} pthread)
endif()
add_executable(colour_once bench/colour_once.cpp)
target_link_libraries(colour_once PRIVATE hqx_colour_setup)
if(HQX_VALGRIND AND NOT HQX_SANITIZE)
  add_test(NAME colour_callgrind
    COMMAND sh ${CMAKE_SOURCE_DIR}/bench/callgrind_colours.sh $<TARGET_FILE:colour_once> 20000)
  set_tests_properties(colour_callgrind PROPERTIES LABELS bench)
endif()

# The weapon and pickup handlers, called per character and per pickup.
add_library(hqx_weapons_setup STATIC bench/weapons_setup.cpp)
target_include_directories(hqx_weapons_setup PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(hqx_weapons_setup PUBLIC hqx_substitute_host)
if(HQX_BENCHMARK_LIBRARY)
  add_executable(weapons_bench bench/weapons_bench.cpp bench/allocation_count.cpp)
  target_link_libraries(weapons_bench PRIVATE hqx_weapons_setup ${HQX_BENCHMARK_LIBRARY} pthread)
endif()
add_executable(weapons_once bench/weapons_once.cpp)
target_link_libraries(weapons_once PRIVATE hqx_weapons_setup)
if(HQX_VALGRIND AND NOT HQX_SANITIZE)
  add_test(NAME weapons_callgrind
    COMMAND sh ${CMAKE_SOURCE_DIR}/bench/callgrind_weapons.sh $<TARGET_FILE:weapons_once> 20000)
  set_tests_properties(weapons_callgrind PROPERTIES LABELS bench)
endif()

# The hot script vehicle handlers beside their host routines.
add_library(hqx_vehicle_handlers_setup STATIC bench/vehicle_handlers_setup.cpp)
target_link_libraries(hqx_vehicle_handlers_setup PUBLIC hqx_substitute_host)
if(HQX_BENCHMARK_LIBRARY)
  add_executable(vehicle_handlers_bench bench/vehicle_handlers_bench.cpp bench/allocation_count.cpp)
  target_link_libraries(vehicle_handlers_bench PRIVATE hqx_vehicle_handlers_setup
    ${HQX_BENCHMARK_LIBRARY} pthread)
endif()
add_executable(vehicle_handlers_once bench/vehicle_handlers_once.cpp)
target_link_libraries(vehicle_handlers_once PRIVATE hqx_vehicle_handlers_setup)
if(HQX_VALGRIND AND NOT HQX_SANITIZE)
  add_test(NAME vehicle_handlers_callgrind
    COMMAND sh ${CMAKE_SOURCE_DIR}/bench/callgrind_vehicle_handlers.sh
      $<TARGET_FILE:vehicle_handlers_once> 10000)
  set_tests_properties(vehicle_handlers_callgrind PROPERTIES LABELS bench)
endif()

# The RC handlers on the per-character path and the traffic model choice.
add_library(hqx_world_vehicles_setup STATIC bench/world_vehicles_setup.cpp)
target_include_directories(hqx_world_vehicles_setup PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(hqx_world_vehicles_setup PUBLIC hqx_substitute_host)
if(HQX_BENCHMARK_LIBRARY)
  add_executable(world_vehicles_bench bench/world_vehicles_bench.cpp bench/allocation_count.cpp)
  target_link_libraries(world_vehicles_bench PRIVATE hqx_world_vehicles_setup
    ${HQX_BENCHMARK_LIBRARY} pthread)
endif()
add_executable(world_vehicles_once bench/world_vehicles_once.cpp)
target_link_libraries(world_vehicles_once PRIVATE hqx_world_vehicles_setup)
if(HQX_VALGRIND AND NOT HQX_SANITIZE)
  add_test(NAME world_vehicles_callgrind
    COMMAND sh ${CMAKE_SOURCE_DIR}/bench/callgrind_world_vehicles.sh
      $<TARGET_FILE:world_vehicles_once> 20000)
  set_tests_properties(world_vehicles_callgrind PROPERTIES LABELS bench)
endif()

# The character handlers that run per frame and per character.
add_library(hqx_character_setup STATIC bench/character_setup.cpp)
target_include_directories(hqx_character_setup PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(hqx_character_setup PRIVATE HQX_BENCH_DIR="${CMAKE_SOURCE_DIR}/bench")
target_link_libraries(hqx_character_setup PUBLIC hqx_substitute_host)
if(HQX_BENCHMARK_LIBRARY)
  add_executable(character_handlers_bench bench/character_handlers_bench.cpp
    bench/allocation_count.cpp)
  target_link_libraries(character_handlers_bench PRIVATE hqx_character_setup
    ${HQX_BENCHMARK_LIBRARY} pthread)
endif()
add_executable(character_handlers_once bench/character_handlers_once.cpp)
# Start-up reads the cutscene file too.
target_link_libraries(startup_once PRIVATE hqx_character_setup)
target_link_libraries(character_handlers_once PRIVATE hqx_character_setup)
if(HQX_VALGRIND AND NOT HQX_SANITIZE)
  add_test(NAME character_handlers_callgrind
    COMMAND sh ${CMAKE_SOURCE_DIR}/bench/callgrind_character_handlers.sh
      $<TARGET_FILE:character_handlers_once> 20000)
  set_tests_properties(character_handlers_callgrind PROPERTIES LABELS bench)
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
