# Starts a benchmark program and runs one of its cases, once and briefly: the CTest entry of each
# benchmark program (zel_bench in ZelTargets.cmake), so that a program that cannot start, or whose
# case fails, fails the tests. Run as
#   cmake -DPROGRAM=file -DSCRATCH=folder [-DFILTER=regex] [-DARGS=a|b] -P ZelBenchSmoke.cmake
# FILTER picks the case (a --benchmark_filter expression); without it the program's first case runs.
# ARGS are the program's own arguments (e.g. a smaller document). The run has a HOME and a TMPDIR of
# its own (SCRATCH, emptied first and removed afterwards), and every symbol is bound at the start
# (LD_BIND_NOW), so that a function a shared library cannot find fails here, not in the first call.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" args "${ARGS}")
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/home" "${SCRATCH}/tmp")
set(ENV{HOME} "${SCRATCH}/home")
set(ENV{TMPDIR} "${SCRATCH}/tmp")
set(ENV{LD_BIND_NOW} 1)

if(NOT FILTER)
  execute_process(COMMAND "${PROGRAM}" ${args} --benchmark_list_tests=true
    RESULT_VARIABLE result OUTPUT_VARIABLE listing ERROR_VARIABLE listing)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} does not start (${result}):\n${listing}")
  endif()
  string(REGEX MATCH "^[^\n]+" first "${listing}")
  if(NOT first)
    message(FATAL_ERROR "${PROGRAM} lists no benchmark:\n${listing}")
  endif()
  string(REGEX REPLACE "([][.*+?^$(){}|\\\\])" "\\\\\\1" first "${first}")
  set(FILTER "^${first}$")
endif()

# Ended before CTest's own limit (120 s), so that a program waiting on something that does not answer
# fails with its output rather than being killed without it.
execute_process(COMMAND "${PROGRAM}" ${args} "--benchmark_filter=${FILTER}" --benchmark_min_time=0.001
  TIMEOUT 100 RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(REMOVE_RECURSE "${SCRATCH}")
message("${output}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed (${result})")
endif()
# A case that could not run reports its error and still ends the program with 0.
if(output MATCHES "ERROR OCCURRED")
  message(FATAL_ERROR "${PROGRAM}: the case reported an error")
endif()
# So does a filter that matches no case.
if(output MATCHES "Failed to match any benchmarks")
  message(FATAL_ERROR "${PROGRAM} has no case ${FILTER}")
endif()
