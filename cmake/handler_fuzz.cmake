# The handlers' fuzz targets (fuzz/handlers/NAME_fuzz.cpp on fuzz/handler_fuzz.cpp
# and the substitute host). In every substitute host tree NAME_handlers_replay
# runs as the test NAME_handlers_corpus over the seed folder
# fuzz/handlers/NAME_corpus; a tree configured with clang and HQX_FUZZ also
# builds the libFuzzer program NAME_handlers_fuzz and the target fuzz-NAME,
# which runs it for HQX_FUZZ_RUNS inputs (HQX_FUZZ_FLAGS: more libFuzzer
# options), growing its corpus in fuzz-NAME-corpus of the tree and leaving a
# failing input beside it as fuzz-NAME-crash-*.
set(HQX_HANDLER_FUZZ_TARGETS vehicles characters weapons colours voice missions frame)
set(HQX_FUZZ_RUNS 1000000 CACHE STRING "How many inputs a handler fuzz run tries")
set(HQX_FUZZ_FLAGS "" CACHE STRING "Further libFuzzer options of a handler fuzz run")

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
    separate_arguments(flags UNIX_COMMAND "${HQX_FUZZ_FLAGS}")
    add_custom_target(fuzz-${name}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fuzz-${name}-corpus
      COMMAND ${name}_handlers_fuzz -runs=${HQX_FUZZ_RUNS} -max_len=4096 ${flags}
        -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz-${name}- ${CMAKE_BINARY_DIR}/fuzz-${name}-corpus
        ${seeds}
      DEPENDS ${name}_handlers_fuzz USES_TERMINAL)
  endif()
endforeach()
