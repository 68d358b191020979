// A task list in a window: the task nobody has is written in italics.

#include "ui/browser/list/VyItemsList.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

#include "host/testing/TestHost.h"
#include "soap/Commands/SOBase.h"
#include "soapH.h"
#include "testing/SimServerRow.h"
#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/UiTestPump.h"
#include "ui/browser/ZelItem.h"
#include "ui/browser/display/ItemKindDisplays.h"
#include "ui/browser/display/ZelItemDisplay.h"
#include "ui/toolkit/ZelLookAndFeel.h"

namespace task_list_window_test {

class TaskListWindowTest : public ::testing::Test
{
protected:
    void TearDown() override { ZelItem::ReleaseAll(items_); }

    ZelItem* Task(int id, std::wstring name, int receptor, std::wstring receptorName)
    {
        const auto row = SimServerRow::ServerObject(12, id)
                             .Text(7, std::move(name)).Text(29, L"T-" + std::to_wstring(id)).Int(13, 40).Int(26, -1)
                             .Text(17, L"Ana").Int(4, receptor).Text(18, std::move(receptorName))
                             .DateTime(9, "2024-03-05 10:00:00").DateTime(10, "2024-03-06 18:30:00")
                             .ToArray();
        ZelItem* item = ZelItem::CreateFromServerObject(*SOBase::CreateFromRow(row.get()), false);
        EXPECT_NE(item, nullptr);
        items_.push_back(item);
        return item;
    }

    hs::TestHost host_;
    std::vector<ZelItem*> items_;
};

TEST_F(TaskListWindowTest, ScreenshotOfATaskListWithAnUnassignedTaskInItalics)
{
    ZelLookAndFeel lookAndFeel(true);
    VyItemsList list(12, 0, 0, nullptr);
    list.setLookAndFeel(&lookAndFeel);
    list.setColour(ZelLookAndFeel::OddRowColourId, juce::Colour(0xffe8eef4));
    list.setColour(ZelLookAndFeel::EvenRowColourId, juce::Colour(0xfffafafa));
    list.AddItem(Task(1201, L"Proofread the front page", 5, L"Bea"));
    list.AddItem(Task(1202, L"Caption the harbour photos", 0, L""));
    list.AddItem(Task(1203, L"Check the weather map", 6, L"Carl"));
    const ZelItemDisplay* display = GetItemDisplay(12);
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->GetCellFont(items_[1], 0).isItalic());
    EXPECT_FALSE(display->GetCellFont(items_[0], 0).isItalic());

    list.setBounds(100, 100, 900, 120);
    list.addToDesktop(juce::ComponentPeer::windowHasTitleBar);
    list.setVisible(true);
    ASSERT_TRUE(PumpUntil([&list] { return list.isShowing(); }, 3000));
    PumpMessages(100);
    const std::filesystem::path file = SaveComponentSnapshot(list, "tasks");
    CheckScreenshotFile(file, 900, 120);
    list.removeFromDesktop();
    list.setLookAndFeel(nullptr);
}

} // namespace task_list_window_test
