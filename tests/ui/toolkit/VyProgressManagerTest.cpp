/*
 * Checks the progress bars by the lines they leave in the test host's journal: each test calls the
 * static functions of VyProgressManager and compares the complete list of "progress" lines, so a
 * missing line, an extra one or a changed order fails. The bars belong to no object of the test,
 * so what one test leaves open would reach the next unless EndAll closes it.
 */
#include "ui/toolkit/VyProgressManager.h"

#include "host/journal/Journal.h"
#include "host/testing/TestHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;

// A running host whose journal shows the bars; both bars are closed before and after each test.
class ProgressTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VyProgressManager::EndAll();
        // Must follow EndAll: that call writes "state off" even when no bar is open, and the line
        // would otherwise head each expected list.
        host_.GetJournal().Clear();
    }
    void TearDown() override { VyProgressManager::EndAll(); }

    Lines Progress() const { return const_cast<hs::TestHost&>(host_).GetJournal().Texts("progress"); }

    hs::TestHost host_;
};

TEST_F(ProgressTest, RangeLabelCountsThePosition)
{
    VyProgressManager::SetPosition(5); // no bar: only recorded
    VyProgressManager::StartRange(L"Descargando", 0, 12);
    VyProgressManager::SetPosition(3);
    VyProgressManager::EndRange();
    VyProgressManager::SetPosition(4); // no bar again
    // The 5 recorded before the range shows in its opening label as (5/12), while the 4 set after
    // EndRange leaves no line.
    EXPECT_EQ(Progress(), (Lines{
                              "range open \"(5/12) Descargando\" 0..12",
                              "range text \"(3/12) Descargando\"",
                              "range position 3",
                              "range close",
                          }));
}

TEST_F(ProgressTest, TaskCallsReachOnlyAShownTaskBar)
{
    VyProgressManager::SetTaskStatus(L"none yet");
    VyProgressManager::AdvanceTask();
    VyProgressManager::SetTaskPosition(2);
    VyProgressManager::StartTask(L"Depositar", 4, true, false);
    VyProgressManager::SetTaskStatus(L"Generando previos");
    VyProgressManager::AdvanceTask();
    VyProgressManager::SetTaskPosition(2);
    EXPECT_EQ(Progress(), (Lines{
                              "state off", // StartTask's EndAll, with no bar to close
                              "task open \"Depositar\" tasks 4",
                              "task status \"Generando previos\"",
                              "task do \"\" 1",
                              "task position 2",
                          }));
}

TEST_F(ProgressTest, StartTaskClosesTheRangeFirstAndEndAllClosesBoth)
{
    VyProgressManager::StartTask(L"First", 2, false, false);
    VyProgressManager::StartRange(L"Files", 0, 3);
    VyProgressManager::StartRange(L"More files", 0, 3); // only the range is replaced
    VyProgressManager::SetPosition(0);
    // Drops the lines of the preparation, so the next list holds only what the second StartTask
    // does while both bars are open.
    host_.GetJournal().Clear();

    VyProgressManager::StartTask(L"Second", 3, false, false);
    EXPECT_EQ(Progress(), (Lines{"range close", "task close", "state off", "task open \"Second\" tasks 3"}));

    host_.GetJournal().Clear();
    VyProgressManager::StartRange(L"Files", 0, 3);
    VyProgressManager::EndAll();
    EXPECT_EQ(Progress(), (Lines{"range open \"(0/3) Files\" 0..3", "range close", "task close", "state off"}));
}
} // namespace
