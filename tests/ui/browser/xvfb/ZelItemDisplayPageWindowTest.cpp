// A page list in a real window, sorted by its "Zel number" column, with the stage marks: its
// order and its screenshot.

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/UiTestPump.h"
#include "ui/browser/display/ItemKindDisplays.h"
#include "ui/browser/display/PublicationItemsFixture.h"
#include "ui/browser/display/ZelItemDisplay.h"
#include "ui/browser/list/VyItemsList.h"
#include "ui/toolkit/ZelLookAndFeel.h"

namespace page_list_window_test {

using namespace publication_items_test;

// The program's look, with a fixed scheme, as the default one while the list is shown.
class PageListWindowTest : public PublicationItemsTest
{
protected:
    void SetUp() override
    {
        PublicationItemsTest::SetUp();
        // The look reads the client configuration: only once the server runs.
        lookAndFeel_ = std::make_unique<ZelLookAndFeel>(true);
        // The list was built with the fixture, before this look existed. It has no look of its
        // own, so it picks up the default one.
        juce::LookAndFeel::setDefaultLookAndFeel(lookAndFeel_.get());
    }

    void TearDown() override
    {
        // The items are dropped before the base class takes down what they came from.
        list_.Clear();
        list_.removeFromDesktop();
        PublicationItemsTest::TearDown();
        // Goes back to JUCE's own default look before lookAndFeel_ is destroyed with the fixture;
        // otherwise the default would point at a dead object.
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }

    std::unique_ptr<ZelLookAndFeel> lookAndFeel_;
    VyItemsList list_{5, 0, kCE, nullptr};
};

TEST_F(PageListWindowTest, ScreenshotOfPagesSortedByNumberWithTheirStageMarks)
{
    struct PageRow
    {
        int number;
        int stage;
        int colour;
    };
    // Neither the numbers nor the stages are in order here, so the expected sequence can only come
    // from sorting. Each page has a colour of its own, written without alpha.
    const PageRow rows[] = {
        {3, kLaidOut, 0xf0e010}, {1, kDraft, 0x1020f0}, {5, kArchived, 0x808080},
        {2, kPrinted, 0xe010e0}, {4, kDraft, 0x20c040},
    };
    for (const PageRow& row : rows) {
        const std::wstring number = std::to_wstring(row.number);
        // Most values derive from the number, so a row is easy to recognise: page 3 has id 703,
        // the name "Folio 3" and the date 2024-03-03. The date has room for one digit only, so
        // numbers must stay between 1 and 9.
        ASSERT_TRUE(list_.AddItem(Make(SimServerRow::ServerObject(5, 700 + row.number)
                                           .Int(12, kCE)
                                           .Int(16, row.number)
                                           .Int(3, row.stage)
                                           .Int(31, row.colour)
                                           .Text(29, L"Folio " + number)
                                           .Int(35, row.number)
                                           .Bool(36, row.number % 2 == 1)
                                           .Text(26, L"Morning edition")
                                           .Text(27, L"morning-" + number + L".indd")
                                           .Text(28, row.number == 2 ? L"ana" : L"")
                                           .Int(8, row.number + 1)
                                           .DateTime(13, "2024-03-0" + std::to_string(row.number) + " 09:30:00"))));
    }
    list_.setBounds(50, 50, 1500, 160);
    list_.addToDesktop(0);
    list_.setVisible(true);
    ASSERT_TRUE(PumpUntil([this] { return list_.isShowing(); }, 3000));

    // Table columns in JUCE are numbered from 1, because 0 means no column, while the list counts
    // its own from 0. Column id 1 is therefore the sort column 0 checked below. The header reports
    // the change asynchronously, hence the pump.
    list_.GetTable()->getHeader().setSortColumnId(1, true);
    PumpMessages(50);
    ZelItemDisplay* display = GetItemDisplay(5);
    juce::StringArray numbers;
    // Reads the list's own items, which shows that sorting reorders them and not just the picture.
    for (ZelItem* page : list_.GetItems())
        numbers.add(display->GetCellText(page, 0));
    EXPECT_EQ(numbers.joinIntoString(","), juce::String("1,2,3,4,5"));
    juce::StringArray stages;
    for (ZelItem* page : list_.GetItems())
        stages.add(display->GetCellText(page, 9));
    EXPECT_EQ(stages.joinIntoString(","), juce::String("Draft,Printed,Laid out,Draft,Archived"));
    EXPECT_TRUE(reporter_.Reports().empty());
    EXPECT_EQ(list_.GetSortColumn(), 0) << "sorted by the Zel number";

    // The stage column starts after the first nine columns' widths.
    int stageLeft = 0;
    // Stage is column 9, the same index as in GetCellText above, so the widths of columns 0 to 8
    // add up to its left edge.
    for (int column = 0; column < 9; ++column)
        stageLeft += display->GetColumnWidth(column, kCE);
    juce::Image image = RenderComponent(list_);
    bool markSeen = false;
    // Looks for a single pixel of the mark in a box 30 wide and 40 high near the top of the
    // column, and stops at the first match. After sorting the first row is page 1, whose colour is
    // 0x1020f0. No other page has that colour, so a match cannot come from a neighbouring row.
    for (int x = stageLeft; x < stageLeft + 30 && !markSeen; ++x)
        for (int y = 20; y < 60 && !markSeen; ++y)
            markSeen = image.getPixelAt(x, y).withAlpha(1.0f) == juce::Colour(0xff1020f0);
    EXPECT_TRUE(markSeen) << "the first row's stage mark in its page's colour";

    const std::filesystem::path file = SaveComponentSnapshot(list_);
    CheckScreenshotFile(file, 1500, 160);
}

} // namespace page_list_window_test
