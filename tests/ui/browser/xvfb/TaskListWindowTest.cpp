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
#include "ui/toolkit/ZelThemes.h"

namespace task_list_window_test {

// The fixture owns one reference to every task it makes and gives them back in TearDown. The list
// and the look and feel are locals of the test body, so they are already destroyed by then.
class TaskListWindowTest : public ::testing::Test
{
protected:
    void TearDown() override { ZelItem::ReleaseAll(items_); }

    // Builds a task from a simulated server row, the way items arrive from the server. A receptor
    // of 0 with an empty name makes the task nobody has. The other values are the same for every
    // task, apart from id and name, so cells can be compared between rows.
    ZelItem* Task(int id, std::wstring name, int receptor, std::wstring receptorName)
    {
        const auto row = SimServerRow::ServerObject(12, id)
                             .Text(7, std::move(name)).Text(29, L"T-" + std::to_wstring(id)).Int(13, 40).Int(26, -1)
                             .Text(17, L"Ana").Int(4, receptor).Text(18, std::move(receptorName))
                             .DateTime(9, "2024-03-05 10:00:00").DateTime(10, "2024-03-06 18:30:00")
                             .ToArray();
        ZelItem* item = ZelItem::CreateFromServerObject(*SOBase::CreateFromRow(row.get()), false);
        // Not an ASSERT, because those can only be used in functions that return void.
        EXPECT_NE(item, nullptr);
        items_.push_back(item);
        return item;
    }

    // Declared before items_, so the host is built first and is still there when the items are
    // released.
    hs::TestHost host_;
    // Kept in order of creation, which is also the order of the rows: items_[1] is the unassigned
    // task.
    std::vector<ZelItem*> items_;
};

TEST_F(TaskListWindowTest, ScreenshotOfATaskListWithAnUnassignedTaskInItalics)
{
    // The light theme: dark text on the light rows below.
    ZelLookAndFeel lookAndFeel(true);
    lookAndFeel.setColourScheme(ZelThemeLight);
    lookAndFeel.ApplyColours();
    // Declared after lookAndFeel, so an ASSERT that leaves the test early still destroys the list
    // before the look it uses.
    VyItemsList list(12, 0, 0, nullptr);
    list.setLookAndFeel(&lookAndFeel);
    // Odd and even rows get the same background, so that pictures of different rows can be
    // compared and one brightness limit serves them all.
    list.setColour(ZelLookAndFeel::OddRowColourId, juce::Colour(0xfffafafa));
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

    // Every task shows "40" in its "Realization (%)" cell: the rows of the two assigned tasks are
    // drawn alike, the unassigned task's in the italic style at 12 pixels instead of 14 (the
    // look and feel's italic face, here the toolkit's default sans-serif).
    const juce::Image shot = RenderComponent(list);
    const juce::TableListBox& table = *list.GetTable();
    const juce::Rectangle<int> column = table.getHeader().getColumnPosition(2);
    // The cell is cut out by row number, below the header. Its pixels count from the cell's own
    // corner, so boxes found in different rows can be compared directly. The column's last pixel
    // is left out, which keeps anything drawn on its right edge from counting as text.
    const auto cell = [&](int row) {
        const juce::Rectangle<int> area(column.getX(), table.getHeaderHeight() + row * table.getRowHeight(),
                                        column.getWidth() - 1, table.getRowHeight());
        return shot.getClippedImage(area);
    };
    // The box around the cell's text: the pixels darker than the row's background.
    const auto ink = [](const juce::Image& image) {
        // The first dark pixel starts the box and later ones widen it: dark pixels at (4, 6) and
        // (9, 12) give x 4, y 6, width 6, height 7. An image with no dark pixel gives an empty
        // box.
        juce::Rectangle<int> box;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt(x, y).getBrightness() < 0.6f)
                    box = box.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : box.getUnion({x, y, 1, 1});
        return box;
    };
    const juce::Rectangle<int> assigned = ink(cell(0));
    const juce::Rectangle<int> unassigned = ink(cell(1));
    // Both boxes must hold something: an empty unassigned box, with height and width 0, would pass
    // the "smaller" checks below.
    ASSERT_FALSE(assigned.isEmpty());
    ASSERT_FALSE(unassigned.isEmpty());
    EXPECT_EQ(assigned, ink(cell(2))) << "the assigned tasks are written alike";
    EXPECT_LT(unassigned.getHeight(), assigned.getHeight()) << "the unassigned task is written smaller";
    EXPECT_LT(unassigned.getWidth(), assigned.getWidth()) << "the unassigned task is written smaller";
    list.removeFromDesktop();
    list.setLookAndFeel(nullptr);
}

} // namespace task_list_window_test
