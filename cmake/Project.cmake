# Helpers shared by every folder's CMakeLists.txt.

# scale_add_tests(<target> LABEL <unit|integration|ui> SOURCES ... LIBS ...)
# One GoogleTest executable, its cases discovered into CTest with the label given.
function(scale_add_tests target)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest GTest::gtest_main Threads::Threads)
  gtest_discover_tests(${target}
    PROPERTIES LABELS ${ARG_LABEL}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60)
endfunction()

# scale_add_fuzzer(<name> SOURCES ... LIBS ... [CORPUS dir])
# With SCALE_FUZZ a libFuzzer binary that scripts/fuzz runs for a short while.
# Without it the same entry point is linked with a small driver that replays
# the corpus and a fixed number of pseudo-random inputs, as a CTest case, so
# that the gcc sanitizer build exercises it too.
set_property(GLOBAL PROPERTY SCALE_FUZZERS "")
function(scale_add_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  if(SCALE_FUZZ)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_property(GLOBAL APPEND PROPERTY SCALE_FUZZERS ${name})
    if(NOT TARGET fuzzers)
      add_custom_target(fuzzers)
    endif()
    add_dependencies(fuzzers ${name})
    if(ARG_CORPUS)
      set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_CORPUS})
    else()
      set(corpus "")
    endif()
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    file(APPEND ${CMAKE_BINARY_DIR}/fuzzers.txt "${name};${corpus}\n")
  else()
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/framework/fuzz/FuzzDriver.cpp)
    set(args 2000)
    if(ARG_CORPUS)
      list(APPEND args ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_CORPUS})
    endif()
    add_test(NAME fuzz.${name} COMMAND ${name} ${args})
    set_tests_properties(fuzz.${name} PROPERTIES LABELS unit TIMEOUT 300)
  endif()
endfunction()
