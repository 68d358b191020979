// The displays of publications, instance groups, publication instances, function objects and
// pages: columns, cell texts and comparisons per column, the kind check, the stage mark, icons,
// the progress painted into images and the publication-instance drag description.

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ui/browser/JuceIcons.h"
#include "ui/browser/display/ImagePixels.h"
#include "ui/browser/display/ItemKindDisplays.h"
#include "ui/browser/display/PublicationItemsFixture.h"
#include "ui/browser/display/ZelItemDisplay.h"
#include "ui/browser/list/VyItemsList.h"

namespace publication_displays_test {

using display_test::CountPixels;

using namespace publication_items_test;

// Two items of one kind; `low` comes before `high` in every column.
struct ItemPair
{
    ZelItem* low;
    ZelItem* high;
};

// One column of a kind: its title and width, and the low item's text.
struct ColumnRow
{
    int kind;
    int column;
    const char* title;
    int width;
    const char* lowText;
};

const std::vector<ColumnRow>& ColumnRows()
{
    // The texts belong to the low items built in Pairs(), so a change there needs the same change
    // here. For pages, the stage column expects the stage's name and the check-in column the day
    // without its time.
    static const std::vector<ColumnRow> rows{
        {1, 0, "Name", 0, "diario 9"},
        {1, 1, "ID", 0, "101"},
        {2, 0, "Name", 0, "group 9"},
        {2, 1, "Date Init", 0, "05-03-2024"},
        {2, 2, "Date End", 0, "01-04-2024"},
        {2, 3, "Stage", 0, "2"},
        {2, 4, "Template", 0, "false"},
        {2, 5, "ID", 0, "201"},
        {3, 0, "Name", 200, "edition 9"},
        {3, 1, "ID", 0, "301"},
        {3, 2, "Stage", 0, "Closed"},
        {3, 3, "Identity code", 0, "ic-9"},
        {4, 0, "Name", 200, "sports 9"},
        {4, 1, "ID", 0, "401"},
        {4, 2, "Publication instance", 200, "edition 9"},
        {4, 3, "ContentsSequence", 0, "9"},
        {5, 0, "Zel number", 50, "9"},
        {5, 1, "Folio", 50, "f 9"},
        {5, 2, "InDesign number", 80, "9"},
        {5, 3, "Parent", 200, "edition 9"},
        {5, 4, "PDF Valid", 60, "false"},
        {5, 5, "Publication instance", 250, "ed 9"},
        {5, 6, "Document Name", 200, "doc 9"},
        {5, 7, "Layout checked out by", 150, "ana"},
        {5, 8, "Content checked out by", 150, "carl"},
        {5, 9, "Stage", 150, "Archived"},
        {5, 10, "Document version", 100, "9"},
        {5, 11, "ID Template", 50, "9"},
        {5, 12, "Date of last check in", 160, "05/03/2024"},
        {5, 13, "ID", 50, "501"},
    };
    return rows;
}

class PublicationDisplaysTest : public PublicationItemsTest
{
protected:
    // Low and high items of every kind. Texts pair "x 9" with "X 10" (natural order, no case);
    // numbers 9 with 10. The page's stage names run against their ids (Archived 14 before Draft 11)
    // and its check-in times differ within one day.
    std::map<int, ItemPair> Pairs()
    {
        // The texts are chosen so that a plain comparison would fail: "Diario 10" would come
        // before "diario 9", both because a capital sorts before a small letter and because 1
        // sorts before 9.
        std::map<int, ItemPair> pairs;
        pairs[1] = {Make(SimServerRow::ServerObject(1, 101).Int(3, kCE).Text(4, L"diario 9")),
                    Make(SimServerRow::ServerObject(1, 102).Int(3, kCE).Text(4, L"Diario 10"))};
        // The stages 2 and 10 need a numeric comparison, as "10" sorts before "2" as text.
        pairs[2] = {Make(SimServerRow::ServerObject(2, 201).Int(4, kCE).Text(5, L"group 9").Int(6, 2)
                             .Date(8, "2024-03-05").Date(11, "2024-04-01").Bool(9, false)),
                    Make(SimServerRow::ServerObject(2, 202).Int(4, kCE).Text(5, L"Group 10").Int(6, 10)
                             .Date(8, "2024-11-20").Date(11, "2025-01-31").Bool(9, true))};
        // The stage is ordered by its name, Closed before Open.
        pairs[3] = {Make(SimServerRow::ServerObject(3, 301).Int(9, kCE).Text(4, L"edition 9").Int(5, kClosed)
                             .Text(10, L"ic-9")),
                    Make(SimServerRow::ServerObject(3, 302).Int(9, kCE).Text(4, L"Edition 10").Int(5, kOpen)
                             .Text(10, L"IC-10"))};
        pairs[4] = {Make(SimServerRow::ServerObject(4, 401).Int(12, kCE).Text(8, L"sports 9")
                             .Text(21, L"edition 9").Int(20, 9)),
                    Make(SimServerRow::ServerObject(4, 402).Int(12, kCE).Text(8, L"Sports 10")
                             .Text(21, L"Edition 10").Int(20, 10))};
        // The people differ in case as well: "Bea" would sort before "ana" if capitals counted.
        pairs[5] = {Make(PageRow(501, 9, L"f 9", L"edition 9", false, L"ed 9", L"doc 9", L"ana", L"carl", kArchived,
                                 "2024-03-05 10:00:00")),
                    Make(PageRow(502, 10, L"F 10", L"Edition 10", true, L"Ed 10", L"Doc 10", L"Bea", L"Dora", kDraft,
                                 "2024-03-05 11:00:00"))};
        return pairs;
    }

    // Every number of the page (system, host, version, template) is `number`.
    static SimServerRow PageRow(int id, int number, std::wstring folio, std::wstring parent, bool pdfValid,
                                std::wstring instance, std::wstring document, std::wstring layoutBy,
                                std::wstring contentBy, int stage, std::string checkin)
    {
        // The parent is a nested object of kind 3 whose id lies 1000 above the page's, for example
        // 1501 for page 501, so it stays clear of the instances 301 and 302. Its name "edition 9"
        // differs from the page's own instance text "ed 9", so swapping the Parent and Publication
        // instance columns would show.
        return SimServerRow::ServerObject(5, id)
            .Int(12, kCE)
            .Int(16, number)
            .Text(29, std::move(folio))
            .Int(35, number)
            .Row(32, SimServerRow::ServerObject(3, id + 1000).Int(9, kCE).Text(4, std::move(parent)))
            .Bool(36, pdfValid)
            .Text(26, std::move(instance))
            .Text(27, std::move(document))
            .Text(28, std::move(layoutBy))
            .Text(34, std::move(contentBy))
            .Int(3, stage)
            .Int(31, 0x336699)
            .Int(8, number)
            .Int(20, number)
            .DateTime(13, std::move(checkin));
    }
};

TEST_F(PublicationDisplaysTest, EveryColumnHasItsTitleWidthTextAndOrder)
{
    const std::map<int, ItemPair> pairs = Pairs();
    // These counts are used three times: against each display's own count, against the rows seen
    // in the table, and as the first column index past the end.
    const std::map<int, int> columnCounts{{1, 2}, {2, 6}, {3, 4}, {4, 4}, {5, 14}};
    std::map<int, int> columnsSeen;
    for (const ColumnRow& row : ColumnRows()) {
        SCOPED_TRACE(testing::Message() << "kind " << row.kind << ", column " << row.column);
        ZelItemDisplay* display = GetItemDisplay(row.kind);
        ASSERT_NE(display, nullptr);
        const ItemPair& pair = pairs.at(row.kind);
        EXPECT_EQ(display->GetColumnCount(kCE), columnCounts.at(row.kind));
        EXPECT_EQ(display->GetColumnTitle(row.column, kCE), juce::String(row.title));
        EXPECT_EQ(display->GetColumnWidth(row.column, kCE), row.width);
        EXPECT_EQ(display->GetCellText(pair.low, row.column), juce::String(row.lowText));
        // The check-in times lie within one day: one text, the order of the seconds.
        const bool sameText = row.kind == 5 && row.column == 12;
        // Everywhere else the two texts have to differ, which shows that the pair really covers
        // the column.
        EXPECT_EQ(display->GetCellText(pair.high, row.column) == display->GetCellText(pair.low, row.column), sameText);
        // The result has to be exactly -1, 1 or 0, not just a number with the right sign, and
        // swapping the items has to turn it round.
        EXPECT_EQ(display->Compare(pair.low, pair.high, row.column), -1);
        EXPECT_EQ(display->Compare(pair.high, pair.low, row.column), 1);
        EXPECT_EQ(display->Compare(pair.low, pair.low, row.column), 0);
        ++columnsSeen[row.kind];
    }
    // One row is counted per column, so pages need 14 rows in the table. A column added to a
    // display fails the count check above until it gets its row here.
    EXPECT_EQ(columnsSeen, columnCounts) << "the table covers every column";

    // Beyond the last column: nothing.
    for (const auto& [kind, count] : columnCounts) {
        // count is the first index past the end, for example 14 for pages. Comparing gives 0 there
        // even though the two items differ, so an unknown column leaves items unordered.
        ZelItemDisplay* display = GetItemDisplay(kind);
        EXPECT_TRUE(display->GetColumnTitle(count, kCE).isEmpty()) << kind;
        EXPECT_EQ(display->GetColumnWidth(count, kCE), 0) << kind;
        EXPECT_TRUE(display->GetCellText(pairs.at(kind).low, count).isEmpty()) << kind;
        EXPECT_EQ(display->Compare(pairs.at(kind).low, pairs.at(kind).high, count), 0) << kind;
    }
    // The table holds only the low items, whose flags are "false"; the set flag is checked here
    // and is written with a capital.
    EXPECT_EQ(GetItemDisplay(2)->GetCellText(pairs.at(2).high, 4), juce::String("True"));
    EXPECT_EQ(GetItemDisplay(5)->GetCellText(pairs.at(5).high, 4), juce::String("True"));
}

TEST_F(PublicationDisplaysTest, ItemsOfAnotherKindGiveNoTextNoOrderNoMarkAndNoProgress)
{
    const std::map<int, ItemPair> pairs = Pairs();
    for (const auto& [kind, pair] : pairs) {
        ZelItemDisplay* display = GetItemDisplay(kind);
        // Each display gets an item of the next kind, and pages, the last kind in the map, get a
        // publication. Kind 3, for example, is handed function object 401.
        ZelItem* foreign = pairs.at(kind == 5 ? 1 : kind + 1).low;
        for (int column = 0; column < display->GetColumnCount(kCE); ++column) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", column " << column);
            EXPECT_TRUE(display->GetCellText(foreign, column).isEmpty());
            // The foreign item is tried on both sides, since a check of only the first argument
            // would miss one of them.
            EXPECT_EQ(display->Compare(pair.low, foreign, column), 0);
            EXPECT_EQ(display->Compare(foreign, pair.high, column), 0);
            EXPECT_EQ(display->GetCellMarkColour(foreign, column), juce::Colours::transparentBlack);
        }
        // The image starts fully transparent, so any painted pixel would give a value other than
        // 0.
        juce::Image image(juce::Image::ARGB, 144, 20, true);
        {
            // The graphics context ends with this block, so that all drawing has reached the image
            // before its pixels are read.
            juce::Graphics g(image);
            display->PaintProgress(foreign, g, 0, 0, 144, 20);
        }
        for (int x = 0; x < 144; ++x)
            ASSERT_EQ(image.getPixelAt(x, 10).getARGB(), 0u) << "kind " << kind << ": nothing painted at " << x;
    }
}

TEST_F(PublicationDisplaysTest, InstanceGroupDatesShowDayMonthYearButCompareOnlyInYearMonthDay)
{
    struct DateRow
    {
        const char* sent;
        const char* shown;
        bool readsForComparison; // else it compares as time 0
    };
    // The two outcomes are independent. "05/03/2024" is shown exactly like the first date but does
    // not read for comparison, so it counts as time 0 and sorts before the reference; "next week"
    // also counts as time 0 and shows nothing.
    const DateRow rows[] = {
        {"2024-03-05", "05-03-2024", true},
        {"05/03/2024", "05-03-2024", false},
        {"next week", "", false},
    };
    // The reference has the date of the first row, so only a date that was really read compares as
    // 0 with it.
    ZelItem* reference = Make(SimServerRow::ServerObject(2, 290).Int(4, kCE).Date(8, "2024-03-05"));
    // A group without a date stands for time 0, the value an unreadable date falls back to.
    ZelItem* timeZero = Make(SimServerRow::ServerObject(2, 291).Int(4, kCE));
    ZelItemDisplay* display = GetItemDisplay(2);
    EXPECT_TRUE(display->GetCellText(timeZero, 1).isEmpty()) << "no date sent";
    int id = 280;
    for (const DateRow& row : rows) {
        SCOPED_TRACE(row.sent);
        // The ids run from 281 to 283 and stay clear of the 290 and 291 used above.
        ZelItem* group = Make(SimServerRow::ServerObject(2, ++id).Int(4, kCE).Date(8, row.sent));
        EXPECT_EQ(display->GetCellText(group, 1), juce::String(row.shown));
        EXPECT_EQ(display->Compare(group, reference, 1), row.readsForComparison ? 0 : -1);
        EXPECT_EQ(display->Compare(group, timeZero, 1), row.readsForComparison ? 1 : 0);
    }
}

TEST_F(PublicationDisplaysTest, OnlyThePageStageColumnIsMarkedInThePagesOpaqueColour)
{
    // The server's colour has no alpha. The mark is expected as 0xffff8040, so the display has to
    // make it opaque, or it would be invisible.
    ZelItem* page = Page(510, 1, kDraft, 0x00ff8040);
    // Adding only the alpha to 0 would give opaque black, so white needs a case of its own.
    ZelItem* white = Page(511, 2, kDraft, 0);
    ZelItemDisplay* display = GetItemDisplay(5);
    for (int column = 0; column < 14; ++column) {
        const juce::Colour expected = column == 9 ? juce::Colour(0xffff8040) : juce::Colours::transparentBlack;
        EXPECT_EQ(display->GetCellMarkColour(page, column), expected) << column;
    }
    EXPECT_EQ(display->GetCellMarkColour(white, 9), juce::Colours::white) << "0 from the server is white";
    // To these displays the page is an item of another kind, and column 9 lies beyond their last
    // column, so they give no mark.
    for (int kind : {1, 2, 3, 4})
        EXPECT_EQ(GetItemDisplay(kind)->GetCellMarkColour(page, 9), juce::Colours::transparentBlack) << kind;
}

TEST_F(PublicationDisplaysTest, IconsAreThoseOfTheKindAndTheAlternativeFunctionObjectIcon)
{
    const JuceIcons& icons = JuceIcons::GetInstance();
    const std::map<int, ItemPair> pairs = Pairs();
    // The addresses are compared, so a display has to return the shared icon set's own object and
    // not a copy.
    for (const auto& [kind, pair] : pairs)
        EXPECT_EQ(&GetItemDisplay(kind)->GetIcon(pair.low), &icons.GetIcon(kind)) << kind;

    // The flag is 2 here and 1 in the drawing test below, and both select the alternative icon.
    ZelItem* alternative = Make(SimServerRow::ServerObject(4, 450).Int(12, kCE).Int(33, 2));
    EXPECT_EQ(&GetItemDisplay(4)->GetIcon(alternative), &icons.GetObjFuncAltIcon());
    // Two addresses could still hold the same drawing, so the contents are compared as well.
    EXPECT_NE(icons.GetObjFuncAltIcon().toString(), icons.GetIcon(4).toString()) << "two different drawings";
}

// The first cell of each listed row, painted into an image.
std::vector<juce::Image> FirstCells(VyItemsList& list)
{
    std::vector<juce::Image> cells;
    for (int row = 0; row < list.getNumRows(); ++row) {
        // Copies of a juce::Image share their pixels, so each row needs a new image; a reused one
        // would leave all the cells showing the last row.
        juce::Image image(juce::Image::ARGB, 200, 20, true);
        juce::Graphics g(image);
        // JUCE table column ids start at 1, so 1 is the first column. The last argument paints
        // every row as not selected, which keeps a highlight from making two cells differ.
        list.paintCell(g, row, 1, 200, 20, false);
        cells.push_back(image);
    }
    return cells;
}

// Both images must have the same size, since the loops run over the size of the first one. The
// comparison is exact and stops at the first differing pixel.
bool SameImages(const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

TEST_F(PublicationDisplaysTest, AFunctionObjectWithTheAlternativeFlagDrawsTheAlternativeIconInItsFirstCell)
{
    VyItemsList list(4, 0, kCE, nullptr);
    list.setSize(400, 200);
    // The three names are equal and only the flag of 462 differs, so the icon is the only thing
    // that can change its first cell.
    for (const auto& [id, flag] : {std::pair{460, 0}, std::pair{461, 0}, std::pair{462, 1}})
        ASSERT_TRUE(list.AddItem(Make(SimServerRow::ServerObject(4, id).Int(12, kCE).Text(8, L"same").Int(33, flag))));
    const std::vector<juce::Image> cells = FirstCells(list);
    ASSERT_EQ(cells.size(), 3u);
    // The two plain rows are the control: they show that painting repeats exactly, so the
    // difference in the third cell comes from the flag.
    EXPECT_TRUE(SameImages(cells[0], cells[1])) << "same name, same icon";
    EXPECT_FALSE(SameImages(cells[0], cells[2])) << "the alternative icon";
    list.Clear();
}

TEST_F(PublicationDisplaysTest, ThePreferencesAndTheColumnIdsOfTheKinds)
{
    struct PreferenceRow
    {
        int kind;
        int column;
        bool flag;
        bool progress;
    };
    // Instance groups are the only kind here that prefers its first date column and sets the flag;
    // they and publications have no progress.
    const PreferenceRow rows[] = {{1, 0, false, false}, {2, 1, true, false}, {3, 0, false, true},
                                  {4, 3, false, true},  {5, 0, false, true}};
    for (const PreferenceRow& row : rows) {
        ZelItemDisplay* display = GetItemDisplay(row.kind);
        EXPECT_EQ(display->GetPreferredColumn(), row.column) << row.kind;
        EXPECT_EQ(display->GetPreferredColumnFlag(), row.flag) << row.kind;
        EXPECT_EQ(display->HasProgress(), row.progress) << row.kind;
    }
    ZelItemDisplay* pages = GetItemDisplay(5);
    // Page column ids count from 1 and indexes from 0, so 14 gives 13. Id 0 also gives 0 and not
    // -1, so the result can be used as an index.
    EXPECT_EQ(pages->ColumnIdToIndex(0), 0);
    EXPECT_EQ(pages->ColumnIdToIndex(1), 0);
    EXPECT_EQ(pages->ColumnIdToIndex(14), 13);
    EXPECT_EQ(GetItemDisplay(3)->ColumnIdToIndex(14), 0) << "the base answer elsewhere";
}

// Progress painted at x 10 into a black image 200 x 20.
juce::Image PaintProgress(int kind, ZelItem* item, int width)
{
    // The black background is opaque, so a painted pixel can be compared with its full colour, and
    // an untouched one reads 0xff000000. The offset of 10 would reveal painting that ignores x.
    juce::Image image(juce::Image::ARGB, 200, 20, true);
    juce::Graphics g(image);
    g.fillAll(juce::Colours::black);
    GetItemDisplay(kind)->PaintProgress(item, g, 10, 0, width, 20);
    return image;
}

TEST_F(PublicationDisplaysTest, PageProgressIsAllOrNothingWithTheShownStagesBar)
{
    struct ProgressRow
    {
        int stage;
        juce::Colour text;
        juce::uint32 bar;
    };
    // An archived page counts as finished and takes the bar colour of the printed stage, not one
    // of its own. A laid-out page is unfinished, so its percentage is red.
    const ProgressRow rows[] = {
        {kPrinted, juce::Colours::green, kPrintedColour},
        {kArchived, juce::Colours::green, kPrintedColour},
        {kLaidOut, juce::Colours::red, kLaidOutColour},
    };
    int id = 520;
    for (const ProgressRow& row : rows) {
        SCOPED_TRACE(row.stage);
        ++id;
        ZelItem* page = Page(id, id, row.stage);
        const juce::Image image = PaintProgress(5, page, 144);
        EXPECT_GT(CountPixels(image, 10, 50, row.text), 0) << "the percentage's colour";
        const juce::Colour other = row.text == juce::Colours::green ? juce::Colours::red : juce::Colours::green;
        EXPECT_EQ(CountPixels(image, 10, 50, other), 0);
        // The percentage takes the first 44 pixels, so the bar starts at 10 + 44 = 54. With a
        // width of 144 it has 100 pixels, 54 to 153, and 154 must still be black.
        for (int x = 54; x < 154; ++x)
            ASSERT_EQ(image.getPixelAt(x, 10).getARGB(), 0xff000000u | row.bar) << x;
        EXPECT_EQ(image.getPixelAt(154, 10).getARGB(), 0xff000000u) << "the bar ends with the cell";
    }

    // These widths lie on either side of the limit: 40 leaves no room after the 44 pixels of the
    // percentage, while 45 leaves exactly one, at x 54.
    ZelItem* page = Page(530, 30, kPrinted);
    const juce::Image narrow = PaintProgress(5, page, 40);
    EXPECT_GT(CountPixels(narrow, 10, 50, juce::Colours::green), 0);
    EXPECT_EQ(CountPixels(narrow, 50, 200, juce::Colour(0xff000000u | kPrintedColour)), 0) << "only the percentage";
    const juce::Image justWide = PaintProgress(5, page, 45);
    EXPECT_EQ(justWide.getPixelAt(54, 10).getARGB(), 0xff000000u | kPrintedColour) << "45 pixels show a bar of one";
}

TEST_F(PublicationDisplaysTest, InstancesAndFunctionObjectsShowTheirStageDistribution)
{
    // 4 pages over a bar of 100 pixels: laid out 2 -> 50, draft 1 -> 25, the printed one last -> 25.
    ZelItem* instance = Instance(340, {{kLaidOut, 2}, {kPrinted, 1}, {kDraft, 1}});
    // Each row holds a stage in slot 0 and its number of pages in slot 1. The figures are those of
    // the instance above, so one set of expectations serves both kinds.
    ZelItem* object = Make(SimServerRow::ServerObject(4, 440).Int(12, kCE).Rows(
        28, {SimServerRow(2).Int(0, kLaidOut).Int(1, 2), SimServerRow(2).Int(0, kPrinted).Int(1, 1),
             SimServerRow(2).Int(0, kDraft).Int(1, 1)}));
    for (const auto& [kind, item] : {std::pair{3, instance}, std::pair{4, object}}) {
        SCOPED_TRACE(kind);
        const juce::Image image = PaintProgress(kind, item, 144);
        EXPECT_GT(CountPixels(image, 10, 50, juce::Colours::red), 0) << "25% in red";
        // The bar starts at 54, so laid out covers 54 to 103, draft 104 to 128 and printed 129 to
        // 153; the three probes fall well inside these parts. Printed is sent before draft but has
        // to be painted last, so the order sent does not decide.
        EXPECT_EQ(image.getPixelAt(60, 10).getARGB(), 0xff000000u | kLaidOutColour);
        EXPECT_EQ(image.getPixelAt(120, 10).getARGB(), 0xff000000u | kDraftColour);
        EXPECT_EQ(image.getPixelAt(145, 10).getARGB(), 0xff000000u | kPrintedColour);
    }
}

TEST_F(PublicationDisplaysTest, InstanceListsDescribeATableDragOfInstances)
{
    ZelItem* first = Instance(350, {});
    ZelItem* second = Instance(351, {});
    ZelItem* page = Page(550, 1);
    ZelItemDisplay* display = GetItemDisplay(3);
    VyItemsList list(3, 0, kCE, nullptr);
    list.setSize(300, 200);
    ASSERT_TRUE(list.AddItem(first));
    ASSERT_TRUE(list.AddItem(second));
    EXPECT_TRUE(display->GetDragDescription(list).isEmpty()) << "nothing selected";

    ASSERT_TRUE(list.SelectItemById(second->GetId()));
    // The description names the kind of item and the list it comes from; the page drop test uses
    // "page_VyItemsList" in the same form.
    EXPECT_EQ(display->GetDragDescription(list), juce::String("InstPub_VyItemsList"));

    // The test deselects nothing before the switch, and the description has to become empty in
    // this mode.
    list.SetDisplayMode(1);
    EXPECT_TRUE(display->GetDragDescription(list).isEmpty()) << "thumbnails";

    VyItemsList mixed(3, 0, kCE, nullptr);
    mixed.setSize(300, 200);
    ASSERT_TRUE(mixed.AddItem(page));
    ASSERT_TRUE(mixed.AddItem(first));
    // The page is both added and selected before the instance, so it is the first selected item by
    // either order. The instance selected after it must not be enough for a drag.
    ASSERT_TRUE(mixed.SelectItemById(page->GetId()));
    ASSERT_TRUE(mixed.SelectItemById(first->GetId()));
    EXPECT_TRUE(display->GetDragDescription(mixed).isEmpty()) << "the first selected item is a page";
    list.Clear();
    mixed.Clear();
}

} // namespace publication_displays_test
