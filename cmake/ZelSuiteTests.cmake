# Registers a test binary's suites with CTest, one entry per suite, when CTest starts (the binary's
# list of tests is read again whenever the binary is newer than the list kept from the last time).
# Each entry runs its suite with ZEL_TEST_EACH_IN_OWN_PROCESS=1: the binary forks a process per test
# case (testing/runner), so every case still starts from a fresh process's state, while the binary
# is loaded once per suite instead of once per case.
#
# Entries are named binary:Suite. Included from the CTest files that zel_add_suite_tests
# (ZelTargets.cmake) writes; it defines one function, called there.

# `serial` SERIAL runs each entry with nothing beside it (RUN_SERIAL). The suites named in `whole`
# (a list) run their cases one after another in one process, as a developer's --gtest_filter=Suite.*
# runs them: between cases the program's modules forget what they keep (testing/runner), and those
# suites show that this leaves no case depending on the one before.
function(zel_suite_tests binary target list_file timeout labels lock workdir serial whole)
  if(NOT EXISTS "${binary}")
    add_test("${target}:NOT_BUILT" "${binary}")
    return()
  endif()
  # The list also holds the entries' properties: it is made again when the binary, the CTest file
  # that passes them or this script is newer.
  if(NOT EXISTS "${list_file}" OR "${binary}" IS_NEWER_THAN "${list_file}"
      OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${list_file}"
      OR "${CMAKE_CURRENT_FUNCTION_LIST_FILE}" IS_NEWER_THAN "${list_file}")
    execute_process(COMMAND "${binary}" --gtest_list_tests
      WORKING_DIRECTORY "${workdir}" TIMEOUT 60
      OUTPUT_VARIABLE listing RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "${binary} --gtest_list_tests failed (${result}):\n${listing}")
    endif()
    # A suite line starts in column 0 and ends its name with '.', a case line is indented; either may
    # be followed by a comment ("  # GetParam() = ..."), dropped first (it may hold any character).
    # Disabled suites and cases are left out.
    string(REGEX REPLACE "  # [^\n]*" "" listing "${listing}")
    string(REPLACE ";" "," listing "${listing}")
    string(REPLACE "[" "(" listing "${listing}")
    string(REPLACE "]" ")" listing "${listing}")
    string(REPLACE "\n" ";" lines "${listing}")
    set(suites "")
    set(suite "")
    foreach(line IN LISTS lines)
      if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
        set(suite "${CMAKE_MATCH_1}")
        set(count_${suite} 0)
      elseif(line MATCHES "^  ([^ ]+)" AND suite)
        set(case "${CMAKE_MATCH_1}")
        if(NOT suite MATCHES "(^|/)DISABLED_" AND NOT case MATCHES "(^|/)DISABLED_")
          if(count_${suite} EQUAL 0)
            list(APPEND suites "${suite}")
          endif()
          math(EXPR count_${suite} "${count_${suite}} + 1")
        endif()
      endif()
    endforeach()
    set(content "")
    foreach(suite IN LISTS suites)
      set(name "${target}:${suite}")
      # CTest's own limit is a backstop; the runner ends a case that overruns its own limit.
      math(EXPR suite_timeout "${timeout} * ${count_${suite}} + 60")
      # (CTest reads this file under old policies: no IN_LIST.)
      list(FIND whole "${suite}" found)
      set(each 1)
      if(found GREATER -1)
        set(each 0)
      endif()
      string(APPEND content
        "add_test([==[${name}]==] [==[${binary}]==] [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES TIMEOUT ${suite_timeout}"
        " WORKING_DIRECTORY [==[${workdir}]==] LABELS [==[${labels}]==]"
        " ENVIRONMENT [==[ZEL_TEST_EACH_IN_OWN_PROCESS=${each};ZEL_TEST_TIMEOUT=${timeout}]==]")
      if(lock)
        string(APPEND content " RESOURCE_LOCK [==[${lock}]==]")
      endif()
      if(serial STREQUAL "SERIAL")
        string(APPEND content " RUN_SERIAL TRUE")
      endif()
      string(APPEND content ")\n")
    endforeach()
    file(WRITE "${list_file}" "${content}")
  endif()
  include("${list_file}")
endfunction()
