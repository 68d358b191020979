// The main of the test programs: Google Test's, with each test in a process of its own when CTest
// asks for it (testing/runner/EachTestInItsOwnProcess.h).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testing/runner/EachTestInItsOwnProcess.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleMock(&argc, argv);
    return RunEachTestInItsOwnProcess([] { return RUN_ALL_TESTS(); });
}
