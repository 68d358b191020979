# Helpers that turn a source folder into a library and a test folder into a test binary.
#
# zel_library(NAME name DIRS dir... [EXCLUDE regex...] [SOURCES file...] [DEPS target...]
#             [PRIVATE_DEPS target...])
#   One static library from every .cpp below the given folders (recursively). Sources are found with
#   CONFIGURE_DEPENDS, so adding a file needs no edit here. While a library has no sources yet it is
#   an INTERFACE target that forwards its dependencies.
#
# zel_test(NAME name DIRS dir... [EXCLUDE regex...] DEPS target... [TIMEOUT seconds] [UI | XVFB]
#          [WHOLE suite...])
#   One GoogleTest binary from the .cpp files of the folders. CTest runs it a suite per entry
#   (binary:Suite), each test case in a process of its own forked from the loaded binary, the
#   time-out given (300 seconds unless set) applying to each case (zel_add_suite_tests); the WHOLE
#   suites run their cases one after another in one process.
#   UI and XVFB: tests of JUCE components, linked with zel_ui_testing and its main (the test's main
#   thread is JUCE's message thread). UI tests get the label `ui` and run without a display; XVFB
#   tests open real windows: label `xvfb`, run under xvfb-run, one at a time (they share the display
#   and its keyboard focus).
#
# Unity builds: every target made here (and the host stand-in's) compiles its sources in batches of
# ZEL_UNITY_BATCH_SIZE files, each batch one translation unit. So the file-scope names of the sources
# of one target (anonymous namespace, static, using-directives, macros) must not clash: give a helper
# a name of its own or share it through a header. A source that cannot take part is kept out in the
# folder that makes its target:
#   set_source_files_properties(path/File.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# (sources with their own COMPILE_OPTIONS or COMPILE_DEFINITIONS stay out by themselves).
# -DZEL_UNITY_BATCH_SIZE=0 puts each target in one batch and so shows every clash at once;
# -DZEL_UNITY_BUILD=OFF compiles file by file.
#
# Precompiled headers: the sources of every target made here (and the host stand-in's) start from a
# precompiled header of the third-party headers that most of them include (the standard library;
# GoogleTest and GoogleMock in the test binaries; the SOAP runtime with the generated protocol where
# the target sees the protocol library; JUCE where it sees JUCE), compiled once per build and shared
# by every target of the same kind, instead of parsed again in every unity unit
# (zel_precompiled_headers). So a source sees those headers even where it does not include them; it
# still includes what it uses (scripts/unity-check.sh compiles without them). A source that cannot
# take them is kept out in the folder that makes its target:
#   set_source_files_properties(path/File.cpp PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
# -DZEL_PRECOMPILED_HEADERS=OFF compiles without them.

include(GoogleTest)

# The test binaries' own sources are mostly fixtures and expectations that run once: they compile
# at this optimisation (much faster than the build type's), while the libraries they test keep the
# build type's. Empty: the build type's.
set(ZEL_TEST_OPTIMIZATION -O0 CACHE STRING "Optimisation flag of the test binaries' own sources")

option(ZEL_UNITY_BUILD "Compile the sources of each target in batches (unity build)" ON)
set(ZEL_UNITY_BATCH_SIZE 32 CACHE STRING "Sources per unity batch (0: a whole target in one)")

option(ZEL_PRECOMPILED_HEADERS "Compile with precompiled third-party headers (zel_precompiled_headers)" ON)

# zel_usage_closure(out item...): the targets whose usage requirements (include folders, definitions,
# compile options) linking the given items brings, themselves included. A library that another links
# privately ($<LINK_ONLY:...>) brings none.
function(zel_usage_closure out)
  set(pending ${ARGN})
  set(seen)
  while(pending)
    list(POP_FRONT pending item)
    if(item MATCHES "^\\$<LINK_ONLY:")
      continue()
    endif()
    string(REGEX REPLACE "^\\$<LINK_LIBRARY:[A-Za-z_]+,(.*)>$" "\\1" item "${item}")
    if(NOT TARGET "${item}" OR "${item}" IN_LIST seen)
      continue()
    endif()
    list(APPEND seen "${item}")
    get_target_property(alias "${item}" ALIASED_TARGET)
    if(alias)
      list(APPEND pending "${alias}")
    endif()
    get_target_property(links "${item}" INTERFACE_LINK_LIBRARIES)
    if(links)
      list(APPEND pending ${links})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# zel_precompiled_headers(target)
#   Compiles the sources of `target` with the precompiled header of its kind. The header holds the
#   standard library; GoogleTest and GoogleMock in a program that links them; the SOAP runtime with
#   the generated protocol where the target's code sees the protocol library; JUCE where it sees JUCE
#   (what its links bring when this is called: zel_usage_closure). The compile flags that a
#   precompiled header must share with its users (optimisation, executable or library code,
#   visibility) make part of the kind too. Each kind is compiled once, by an object library of its own
#   (zel_pch_...) with the usage requirements of that kind only: its users add definitions of their
#   own, never other values of the same ones. Called by zel_library, zel_test and zel_bench; a target
#   made by hand calls it after its links.
function(zel_precompiled_headers target)
  # The fuzz build gives targets instrumentations and optimisations of their own: it does without.
  if(NOT ZEL_PRECOMPILED_HEADERS OR ZEL_FUZZ)
    return()
  endif()
  get_target_property(type ${target} TYPE)
  get_target_property(links ${target} LINK_LIBRARIES)
  zel_usage_closure(closure ${links})
  set(kind zel_pch)
  set(deps Threads::Threads)
  set(options "")
  set(headers <algorithm> <atomic> <chrono> <condition_variable> <cstdint> <filesystem> <fstream>
    <functional> <future> <map> <memory> <mutex> <optional> <set> <sstream> <string> <thread>
    <unordered_map> <vector>)
  get_target_property(position_independent ${target} POSITION_INDEPENDENT_CODE)
  if(NOT position_independent)
    return()
  endif()
  if(type STREQUAL "EXECUTABLE")
    string(APPEND kind _program)
    list(APPEND options ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
    # The test binaries' own sources compile at the test optimisation (zel_test).
    get_target_property(target_options ${target} COMPILE_OPTIONS)
    if(ZEL_TEST_OPTIMIZATION AND target_options)
      set(has_test_optimization ON)
      foreach(option IN LISTS ZEL_TEST_OPTIMIZATION)
        if(NOT option IN_LIST target_options)
          set(has_test_optimization OFF)
        endif()
      endforeach()
      if(has_test_optimization)
        string(APPEND kind _test_optimization)
        list(APPEND options ${ZEL_TEST_OPTIMIZATION})
      endif()
    endif()
    if("GTest::gmock" IN_LIST closure)
      string(APPEND kind _gtest)
      list(APPEND deps GTest::gmock)
      list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
    endif()
  endif()
  get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
  get_target_property(inlines_hidden ${target} VISIBILITY_INLINES_HIDDEN)
  if(NOT visibility STREQUAL "hidden" OR NOT inlines_hidden)
    string(APPEND kind _visible)
  endif()
  if("soap" IN_LIST closure)
    string(APPEND kind _soap)
    list(APPEND deps soap)
    list(APPEND headers [["soapH.h"]])
  endif()
  if("zel_juce" IN_LIST closure)
    string(APPEND kind _juce)
    list(APPEND deps zel_juce)
    list(APPEND headers <juce_gui_basics/juce_gui_basics.h>)
  endif()
  if(NOT TARGET ${kind})
    set(source "${CMAKE_BINARY_DIR}/pch/${kind}.cpp")
    file(CONFIGURE OUTPUT "${source}" CONTENT "// Compiles the precompiled header ${kind}.\n")
    add_library(${kind} OBJECT "${source}")
    set_target_properties(${kind} PROPERTIES CXX_VISIBILITY_PRESET "${visibility}"
      VISIBILITY_INLINES_HIDDEN "${inlines_hidden}")
    if(type STREQUAL "EXECUTABLE")
      # Executable code, as its users compile: no -fPIC from the library's side.
      set_target_properties(${kind} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    endif()
    target_compile_options(${kind} PRIVATE ${options})
    target_link_libraries(${kind} PRIVATE ${deps})
    target_precompile_headers(${kind} PRIVATE ${headers})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${kind})
endfunction()

function(zel_unity_build target)
  if(ZEL_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZEL_UNITY_BATCH_SIZE})
    # A source included into a unity unit is no longer the main file, so GCC would warn about every
    # test fixture in an anonymous namespace (gtest derives the test classes from it).
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

function(zel_collect_sources out)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;SOURCES" ${ARGN})
  set(files)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp" "${CMAKE_SOURCE_DIR}/${dir}/*.c")
    list(APPEND files ${found})
  endforeach()
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER files EXCLUDE REGEX "${pattern}")
  endforeach()
  foreach(f IN LISTS ARG_SOURCES)
    list(APPEND files "${CMAKE_SOURCE_DIR}/${f}")
  endforeach()
  list(REMOVE_DUPLICATES files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

function(zel_library)
  cmake_parse_arguments(ARG "" "NAME" "DIRS;EXCLUDE;SOURCES;DEPS;PRIVATE_DEPS;DEFINITIONS" ${ARGN})
  zel_collect_sources(files DIRS ${ARG_DIRS} EXCLUDE ${ARG_EXCLUDE} SOURCES ${ARG_SOURCES})
  if(files)
    add_library(${ARG_NAME} STATIC ${files})
    zel_unity_build(${ARG_NAME})
    target_include_directories(${ARG_NAME} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    if(ARG_DEFINITIONS)
      target_compile_definitions(${ARG_NAME} PUBLIC ${ARG_DEFINITIONS})
    endif()
    zel_precompiled_headers(${ARG_NAME})
  else()
    add_library(${ARG_NAME} INTERFACE)
    target_include_directories(${ARG_NAME} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${ARG_NAME} INTERFACE ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
    if(ARG_DEFINITIONS)
      target_compile_definitions(${ARG_NAME} INTERFACE ${ARG_DEFINITIONS})
    endif()
  endif()
endfunction()

# A build that runs only some test suites (the ThreadSanitizer stage, scripts/tsan.sh) names them
# here: a test binary with sources that define one of them is built from those sources and from its
# sources that define no test (fixtures and helpers) only; the other binaries keep all theirs.
# Suites by name, or Prefix/Suite for an instantiation of a parameterised suite.
set(ZEL_TEST_SUITES "" CACHE STRING "Test suites to build (a list; empty: every test)")

# zel_select_test_sources(out file...): the files of one test binary that ZEL_TEST_SUITES needs.
# A source defines the suites that its test macros (TEST, TEST_F, TEST_P, INSTANTIATE_TEST_SUITE_P,
# TYPED_TEST and a project's own ...TEST...( macros at the start of a line) name.
function(zel_select_test_sources out)
  set(wanted)
  foreach(suite IN LISTS ZEL_TEST_SUITES)
    string(REGEX REPLACE "^.*/" "" suite "${suite}")
    list(APPEND wanted "${suite}")
  endforeach()
  set(selected)
  set(helpers)
  set(ws "[ \t\r\n]*")
  foreach(file IN LISTS ARGN)
    file(READ "${file}" content)
    string(REGEX MATCHALL "(^|\n)[ \t]*[A-Z_]*TEST[A-Z_]*\\(${ws}[A-Za-z0-9_]+(${ws},${ws}[A-Za-z0-9_]+)?"
      heads "${content}")
    if(NOT heads)
      list(APPEND helpers "${file}")
      continue()
    endif()
    foreach(head IN LISTS heads)
      string(REGEX REPLACE "^[^(]*\\(" "" names "${head}")
      string(REGEX REPLACE "[ \t\r\n]" "" names "${names}")
      string(REPLACE "," ";" names "${names}")
      foreach(name IN LISTS names)
        if(name IN_LIST wanted)
          list(APPEND selected "${file}")
          break()
        endif()
      endforeach()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES selected)
  if(selected)
    set(${out} ${selected} ${helpers} PARENT_SCOPE)
  else()
    set(${out} ${ARGN} PARENT_SCOPE)
  endif()
  # The choice depends on the sources' text: a changed source configures anew.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARGN})
endfunction()

# zel_add_suite_tests(target TIMEOUT seconds LABELS label... [LOCK resource] [SERIAL] [WHOLE suite...])
#   Registers the GoogleTest binary `target` with CTest a suite per entry (cmake/ZelSuiteTests.cmake);
#   the binary's main must be zel_test_main or zel_ui_test_main. XVFB binaries lock the display.
#   SERIAL: each entry runs with no other test beside it. WHOLE: these suites run their cases in one
#   process, one after another.
function(zel_add_suite_tests target)
  cmake_parse_arguments(ARG "SERIAL" "TIMEOUT;LOCK" "LABELS;WHOLE" ${ARGN})
  set(serial "")
  if(ARG_SERIAL)
    set(serial SERIAL)
  endif()
  set(ctest_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  file(GENERATE OUTPUT "${ctest_file}" CONTENT
    "include([==[${CMAKE_SOURCE_DIR}/cmake/ZelSuiteTests.cmake]==])
zel_suite_tests([==[$<TARGET_FILE:${target}>]==] [==[${target}]==]
  [==[${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake]==] ${ARG_TIMEOUT} [==[${ARG_LABELS}]==]
  [==[${ARG_LOCK}]==] [==[${CMAKE_CURRENT_BINARY_DIR}]==] [==[${serial}]==] [==[${ARG_WHOLE}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${ctest_file}")
endfunction()

function(zel_test)
  cmake_parse_arguments(ARG "UI;XVFB" "NAME;TIMEOUT" "DIRS;EXCLUDE;SOURCES;DEPS;WHOLE" ${ARGN})
  zel_collect_sources(files DIRS ${ARG_DIRS} EXCLUDE ${ARG_EXCLUDE} SOURCES ${ARG_SOURCES})
  if(NOT files)
    return()
  endif()
  if(ZEL_TEST_SUITES)
    zel_select_test_sources(files ${files})
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set(main zel_test_main)
  if(ARG_UI OR ARG_XVFB)
    set(main zel_ui_test_main)
  endif()
  add_executable(${ARG_NAME} ${files})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} GTest::gmock ${main} Threads::Threads)
  target_include_directories(${ARG_NAME} PRIVATE "${CMAKE_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/tests")
  if(ZEL_TEST_OPTIMIZATION)
    target_compile_options(${ARG_NAME} PRIVATE ${ZEL_TEST_OPTIMIZATION})
  endif()
  target_compile_definitions(${ARG_NAME} PRIVATE
    ZEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ZEL_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set(labels ${ARG_NAME})
  set(lock "")
  if(ARG_UI)
    list(APPEND labels ui)
  elseif(ARG_XVFB)
    list(APPEND labels xvfb)
    set(lock x_display)
  endif()
  zel_add_suite_tests(${ARG_NAME} TIMEOUT ${ARG_TIMEOUT} LABELS ${labels} LOCK "${lock}" WHOLE ${ARG_WHOLE})
  zel_unity_build(${ARG_NAME})
  zel_precompiled_headers(${ARG_NAME})
endfunction()

# zel_bench(NAME name SOURCES file... DEPS target... [SMOKE_FILTER regex] [SMOKE_ARGS arg...])
#   One Google Benchmark program. The target `benchmarks` builds every one. CTest starts each once
#   (Bench.<name>, label `benchmarks`) and runs one case briefly: the case SMOKE_FILTER picks, else
#   its first, with the program's own SMOKE_ARGS (cmake/ZelBenchSmoke.cmake); so a program that
#   cannot start fails the tests. Timing it is left to a person.
function(zel_bench)
  cmake_parse_arguments(ARG "" "NAME;SMOKE_FILTER" "SOURCES;DEPS;SMOKE_ARGS" ${ARGN})
  if(NOT TARGET benchmarks)
    add_custom_target(benchmarks)
  endif()
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  add_dependencies(benchmarks ${ARG_NAME})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} benchmark::benchmark Threads::Threads)
  target_include_directories(${ARG_NAME} PRIVATE "${CMAKE_SOURCE_DIR}")
  zel_precompiled_headers(${ARG_NAME})
  string(JOIN "|" smoke_args ${ARG_SMOKE_ARGS})
  add_test(NAME Bench.${ARG_NAME}
    COMMAND "${CMAKE_COMMAND}" "-DPROGRAM=$<TARGET_FILE:${ARG_NAME}>" "-DFILTER=${ARG_SMOKE_FILTER}"
      "-DARGS=${smoke_args}" "-DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/smoke/${ARG_NAME}"
      -P "${CMAKE_SOURCE_DIR}/cmake/ZelBenchSmoke.cmake")
  set_tests_properties(Bench.${ARG_NAME} PROPERTIES LABELS benchmarks TIMEOUT 120)
endfunction()
