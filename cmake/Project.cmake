# Helpers shared by every folder's CMakeLists.txt.

# scale_add_tests(<target> LABEL <unit|integration|ui> SOURCES ... LIBS ...)
# One GoogleTest executable, its cases discovered into CTest with the label given.
function(scale_add_tests target)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} framework_testsupport GTest::gmock GTest::gtest GTest::gtest_main Threads::Threads)
  gtest_discover_tests(${target}
    PROPERTIES LABELS ${ARG_LABEL}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60)
endfunction()

# scale_add_fuzzer(<name> SOURCES ... LIBS ... [CORPUS dir] [DICT file])
# With SCALE_FUZZ a libFuzzer binary that scripts/fuzz runs for a short while.
# Without it the same entry point is linked with a small driver that replays
# the corpus and a fixed number of pseudo-random inputs, as a CTest case, so
# that the gcc sanitizer build exercises it too.
set_property(GLOBAL PROPERTY SCALE_FUZZERS "")
function(scale_add_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS;DICT" "SOURCES;LIBS" ${ARGN})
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
    if(ARG_DICT)
      set(dict ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DICT})
    else()
      set(dict "")
    endif()
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    file(APPEND ${CMAKE_BINARY_DIR}/fuzzers.txt "${name};${corpus};${dict}\n")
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

# scale_folder(<name> [LIBS ...] [TEST_LIBS ...])
# The usual folder: library <name> from the folder's *.cpp, the test binary
# <name>_tests from tests/*.cpp (label unit) and <name>_integration_tests from
# tests/integration/*.cpp (label integration), and one fuzzer per file in
# fuzz/*.cpp with its corpus in fuzz/corpus/<file stem>/ and its libFuzzer
# dictionary in fuzz/<file stem>.dict when present.
function(scale_folder name)
  cmake_parse_arguments(ARG "" "" "LIBS;TEST_LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX ".*/BlockingSocket\\.cpp$")
  if(srcs)
    add_library(${name} STATIC ${srcs})
  else()
    add_library(${name} INTERFACE)
  endif()
  get_target_property(kind ${name} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE framework ${ARG_LIBS})
  else()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC framework ${ARG_LIBS})
  endif()

  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(tests)
    scale_add_tests(${name}_tests LABEL unit SOURCES ${tests} LIBS ${name} ${ARG_TEST_LIBS})
  endif()
  file(GLOB itests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/integration/*.cpp)
  if(itests)
    scale_add_tests(${name}_integration_tests LABEL integration SOURCES ${itests} LIBS ${name} ${ARG_TEST_LIBS})
  endif()
  file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*.cpp)
  foreach(f ${fuzzers})
    get_filename_component(stem ${f} NAME_WE)
    set(corpus_args)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${stem})
      set(corpus_args CORPUS fuzz/corpus/${stem})
    endif()
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/${stem}.dict)
      list(APPEND corpus_args DICT fuzz/${stem}.dict)
    endif()
    scale_add_fuzzer(${name}_${stem} SOURCES ${f} LIBS ${name} ${ARG_TEST_LIBS} ${corpus_args})
  endforeach()
endfunction()

# scale_refresh_automoc(<target> files...)
# With Ninja, moc only re-runs when a file it saw before changes, so a file
# added to an existing build tree would never be moc'ed. When the list of a
# target's files changes, the stamp of its last moc run is dropped to force
# one.
function(scale_refresh_automoc target)
  list(JOIN ARGN "\n" file_list)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_files.txt)
  set(old_list "")
  if(EXISTS ${list_file})
    file(READ ${list_file} old_list)
  endif()
  if(NOT old_list STREQUAL file_list)
    file(WRITE ${list_file} "${file_list}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()

# scale_ui_tests(<target> SOURCES ... LIBS ...)
# A GoogleTest executable of window tests (label ui). Its main() comes from
# framework_ui_testsupport: it makes the QApplication on the offscreen
# platform, so tests run without a display.
function(scale_ui_tests target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  scale_refresh_automoc(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} framework_ui_testsupport framework_testsupport Qt6::Test
    GTest::gmock GTest::gtest Threads::Threads)
  gtest_discover_tests(${target}
    PROPERTIES LABELS ui ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60)
endfunction()

# scale_ui_folder(<folder> [LIBS ...] [TEST_LIBS ...] [PROGRAM <name>])
# Called from <folder>/ui/CMakeLists.txt: the library <folder>_ui from ui/*.cpp
# (moc on), linked to the folder's own library; tests from ui/tests/*.cpp as
# <folder>_ui_tests (label ui); with PROGRAM, the executable <name> from
# ui/main.cpp.
function(scale_ui_folder folder)
  cmake_parse_arguments(ARG "" "PROGRAM" "LIBS;TEST_LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX ".*/main\\.cpp$")
  # The headers are listed too, so that a new header with Q_OBJECT is seen
  # by moc at once (the glob re-runs when a file is added).
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  # A ui folder with no code yet adds nothing.
  if(NOT srcs)
    return()
  endif()
  set(lib ${folder}_ui)
  add_library(${lib} STATIC ${srcs} ${hdrs})
  set_target_properties(${lib} PROPERTIES AUTOMOC ON)
  scale_refresh_automoc(${lib} ${srcs} ${hdrs})
  target_include_directories(${lib} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${lib} PUBLIC ${folder} ${ARG_LIBS} Qt6::Widgets Qt6::PrintSupport)
  if(ARG_PROGRAM AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
    add_executable(${ARG_PROGRAM} main.cpp)
    set_target_properties(${ARG_PROGRAM} PROPERTIES AUTOMOC ON)
    target_link_libraries(${ARG_PROGRAM} PRIVATE ${lib})
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(tests)
    scale_ui_tests(${lib}_tests SOURCES ${tests} LIBS ${lib} ${ARG_TEST_LIBS})
  endif()
endfunction()
