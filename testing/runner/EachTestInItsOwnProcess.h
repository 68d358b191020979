// Runs every selected test of a test program in a process of its own, forked from the program once
// its libraries are loaded and its tests registered: each test starts from the state a fresh process
// would have, without paying for loading the program again. CTest runs a whole suite per entry this
// way (ZEL_TEST_EACH_IN_OWN_PROCESS=1 in the entry's environment).
#pragma once

#include <functional>
#include <string>
#include <vector>

// The full names ("Suite.Test") of the registered tests that the filter selects and that are not
// disabled (unless disabled tests are asked for), in registration order. Call after
// ::testing::InitGoogleTest.
std::vector<std::string> SelectedTestNames();

// Whether a full test name matches a Google Test filter ("positive patterns[-negative patterns]",
// patterns separated by ':', '*' and '?' as wildcards).
bool MatchesGoogleTestFilter(const std::string& name, const std::string& filter);

// With ZEL_TEST_EACH_IN_OWN_PROCESS=1 and more than one selected test: forks once per selected test
// and runs `runTests` in the child with the filter narrowed to that test; a child that does not end
// within ZEL_TEST_TIMEOUT seconds (default 300) is killed with its process group. Prints one line per
// failed test and a summary; returns 0 when every child passed, else 1. Otherwise returns
// runTests() in this process, where a case that does not end within ZEL_TEST_TIMEOUT seconds ends
// the program (its name on standard error, a core for its stacks). Either way, after every case run
// in a process the program's modules forget what they keep (common/VyModuleState.h).
int RunEachTestInItsOwnProcess(const std::function<int()>& runTests);
