// Text notes: layout on a fixed-width back end, drawing, hit tests, bounds and resizing.

#include "AnnotTestSupport.h"

#include "commonZi/Annotations/VyAnnotPlaceData.h"
#include "commonZi/Annotations/VyAnnotTextShape.h"
#include "commonZi/Annotations/VyDrawContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using annot_test::RecordingBackEnd;
using Line = VyAnnotTextShape::Line;

// Characters 6 wide, lines 10 high; line width 0, so the text area is the box less 10.
struct LayoutRow
{
    const char* name;
    std::wstring text;
    double width;
    double height;
    // Start index, character count and height of each line: in "aaa bbb ccc", {8, 3, 10} is "ccc".
    std::vector<Line> lines;
};

class TextLayout : public testing::TestWithParam<LayoutRow>
{
};

TEST_P(TextLayout, LaysOutTheExpectedLines)
{
    const LayoutRow& row = GetParam();
    VyAnnotTextShape text(0, 0, row.width, row.height);
    text.SetText(row.text);
    std::vector<std::string> calls;
    // The context owns the back end, while the calls go to a vector declared before it, which
    // therefore outlives both.
    VyDrawContext context(std::make_unique<RecordingBackEnd>(&calls));
    text.Layout(context);
    EXPECT_FALSE(text.IsLayoutDirty());
    EXPECT_EQ(text.GetLines(), row.lines);
}

// A width of 52 leaves 42, exactly the seven characters of "aaa bbb", and the space at the break
// belongs to neither line. A height of 31 leaves 21: the empty paragraph gets a line of height 10
// but uses none of it, as three heights would need 30. With 35 the third paragraph would end at
// 30, past the 25 available, and the layout stops. An empty paragraph at the very start produces
// no line.
INSTANTIATE_TEST_SUITE_P(
    Rows, TextLayout,
    testing::Values(
        LayoutRow{"Empty", L"", 200, 200, {}},
        LayoutRow{"TooNarrow", L"abc", 10, 200, {}},
        LayoutRow{"TooLow", L"abc", 200, 10, {}},
        LayoutRow{"OneLine", L"abc", 200, 200, {{0, 3, 10}}},
        LayoutRow{"WrapsAtSpaces", L"aaa bbb ccc", 52, 200, {{0, 7, 10}, {8, 3, 10}}},
        LayoutRow{"BreaksAfterTheLastWordThatFits", L"a b c d e f g h i j k", 70, 200,
                  {{0, 9, 10}, {10, 9, 10}, {20, 1, 10}}},
        LayoutRow{"ShrinksToThePreviousSpace", L"aa bbbb cc", 46, 200, {{0, 2, 10}, {3, 4, 10}, {8, 2, 10}}},
        LayoutRow{"AWordWiderThanTheBoxEndsTheLayout", L"abcdefghijkl", 40, 200, {}},
        LayoutRow{"EmptyParagraphTakesNoSpace", L"ab\n\ncd", 200, 31, {{0, 2, 10}, {3, 0, 10}, {4, 2, 10}}},
        LayoutRow{"ParagraphBelowTheBoxEndsTheLayout", L"aaaa\nbbbb\ncccc\ndd", 200, 35, {{0, 4, 10}, {5, 4, 10}}},
        LayoutRow{"LeadingLineFeedHasNoSample", L"\nab", 200, 200, {{1, 2, 10}}}),
    [](const testing::TestParamInfo<LayoutRow>& info) { return std::string(info.param.name); });

TEST(VyAnnotTextShape, DrawsBoxOutlineAndTheNonEmptyLinesAtTheirBaselines)
{
    VyAnnotTextShape text(10, 20, 200, 100);
    text.SetLineWidth(2);
    text.SetColour(1, 0, 0, 1);
    text.SetBackgroundColour(1, 1, 0, 0.5);
    text.SetTextColour(0, 0, 1, 1);
    text.SetFontSize(9);
    text.SetText(L"ab\n\ncd");
    std::vector<std::string> calls;
    VyDrawContext context(std::make_unique<RecordingBackEnd>(&calls));
    // Draw lays the note out itself, since it is still dirty. FillRect takes a width and height
    // but StrokeRect the opposite corner, hence 200 100 against 210 120. The empty middle line
    // causes no DrawText, and "cd" follows directly at 20 + 6 + 20 = 46.
    text.Draw(context);
    // inset = 2 * 0.5 + 5 = 6; baselines 6 + 10 and 6 + 20.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "SetColour 1 1 0 0.5", "FillRect 10 20 200 100", "SetColour 1 0 0 1",
                         "SetLineWidth 2", "StrokeRect 10 20 210 120", "SetColour 0 0 1 1",
                         "DrawText 'ab' 9 16 36", "DrawText 'cd' 9 16 46"}));
}

TEST(VyAnnotTextShape, LaysOutAgainOnlyWhenDirty)
{
    VyAnnotTextShape text(0, 0, 200, 100);
    text.SetText(L"abc");
    std::vector<std::string> calls;
    VyDrawContext context(std::make_unique<RecordingBackEnd>(&calls));
    text.Draw(context);
    ASSERT_EQ(text.GetLines().size(), 1u);
    // Another back end that measures text larger. Nothing in the note has changed, so the lines
    // from the first one stay, even though they would not fit here.
    VyDrawContext narrow(std::make_unique<RecordingBackEnd>(&calls, 100));
    text.Draw(narrow);
    EXPECT_EQ(text.GetLines().size(), 1u) << "a clean layout is kept";
    // Changing the width makes the layout dirty. By the first back end's measure "abc", 18 by 10,
    // would still fit the 40 by 90 left, so the empty result shows that the text was measured
    // again.
    text.SetWidth(50);
    text.Draw(narrow);
    EXPECT_TRUE(text.GetLines().empty());
}

TEST(VyAnnotTextShape, SelectionIsTheFrameAndEightHandles)
{
    VyAnnotTextShape text(0, 0, 100, 50);
    std::vector<std::string> calls;
    VyDrawContext context(std::make_unique<RecordingBackEnd>(&calls));
    text.DrawSelection(context);
    // Three calls for the frame, then five for each of the eight handles, 43 together.
    ASSERT_EQ(calls.size(), 3u + 8 * 5);
    EXPECT_EQ(calls[2], "StrokeRect 0 0 100 50");
    EXPECT_EQ(calls[3], "SetRGBColour 1 1 1");
    // A handle is a 6 by 6 square centred on its point, so the one at (0, 0) starts at -3 and the
    // last, at (100, 50), ends at 103 53.
    EXPECT_EQ(calls[4], "FillRect -3 -3 6 6");
    EXPECT_EQ(calls[6], "SetLineWidth 0");
    EXPECT_EQ(calls[7], "StrokeRect -3 -3 3 3");
    EXPECT_EQ(calls.back(), "StrokeRect 97 47 103 53");
}

struct HitRow
{
    double x;
    double y;
    bool hit;
    // 1 to 8 run row by row from the top left corner to the bottom right, skipping the centre; 9
    // is the body and 0 a miss.
    int handle;
};

class TextHitTest : public testing::TestWithParam<HitRow>
{
};

// A note at (100, 100), 80 wide and 40 high.
TEST_P(TextHitTest, FindsTheHandle)
{
    const HitRow& row = GetParam();
    VyAnnotTextShape text(100, 100, 80, 40);
    // Starts at a value no row expects, so a miss has to store its 0.
    int handle = -1;
    EXPECT_EQ(text.HitTest(row.x, row.y, handle), row.hit);
    EXPECT_EQ(handle, row.handle);
}

// A handle reaches 6 units to each side, limit included: 94 hits the corner at 100 and 93.99 does
// not. That is twice the 3 units that are drawn. The point (107, 107) is 7 away from the corner
// and so falls to the body.
INSTANTIATE_TEST_SUITE_P(Rows, TextHitTest,
                         testing::Values(HitRow{100, 100, true, 1}, HitRow{140, 100, true, 2},
                                         HitRow{180, 100, true, 3}, HitRow{100, 120, true, 4},
                                         HitRow{180, 120, true, 5}, HitRow{100, 140, true, 6},
                                         HitRow{140, 140, true, 7}, HitRow{180, 140, true, 8},
                                         HitRow{94, 94, true, 1}, HitRow{186, 146, true, 8},
                                         HitRow{93.99, 100, false, 0}, HitRow{100, 93.99, false, 0},
                                         HitRow{186.01, 140, false, 0}, HitRow{140, 146.01, false, 0},
                                         HitRow{107, 107, true, 9}, HitRow{160, 130, true, 9},
                                         HitRow{300, 300, false, 0}));

TEST(VyAnnotTextShape, NegativeExtentsAreReportedPositiveAndNormalizeStoresThem)
{
    // Dragging a corner past its opposite leaves such extents: from x = 100 a width of -50 covers
    // 50 to 100.
    VyAnnotTextShape text(100, 100, -50, -20);
    double x = 0, y = 0, width = 0, height = 0;
    text.GetBounds(x, y, width, height);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 80);
    EXPECT_EQ(width, 50);
    EXPECT_EQ(height, 20);
    EXPECT_EQ(text.GetWidth(), -50) << "the shape itself is unchanged";
    text.GetBoundsWithMargin(x, y, width, height);
    // The margin is 3 on each side, the half size of a handle: 50 - 3 = 47 and 50 + 6 = 56.
    EXPECT_EQ(x, 47);
    EXPECT_EQ(width, 56);
    text.Normalize();
    EXPECT_EQ(text.GetX(), 50);
    EXPECT_EQ(text.GetY(), 80);
    EXPECT_EQ(text.GetWidth(), 50);
    EXPECT_EQ(text.GetHeight(), 20);
}

struct ResizeRow
{
    int handle;
    double x, y, width, height;
};

class TextResize : public testing::TestWithParam<ResizeRow>
{
};

// Drag by (5, 3) from a place record at (10, 20), 100 x 50; the note had been moved meanwhile.
TEST_P(TextResize, ResizesFromThePlaceRecord)
{
    const ResizeRow& row = GetParam();
    // Differs from the place record in all four values, so each row shows which ones came from the
    // record.
    VyAnnotTextShape text(1, 2, 3, 4);
    const VyAnnotPlaceData place{{10, 20, 100, 50}, {10, 20}};
    text.ResizeByHandle(5, 3, row.handle, place);
    EXPECT_EQ(text.GetX(), row.x);
    EXPECT_EQ(text.GetY(), row.y);
    EXPECT_EQ(text.GetWidth(), row.width);
    EXPECT_EQ(text.GetHeight(), row.height);
}

// Handle 1 moves the left and top edges: x = 10 + 5 and width = 100 - 5, y = 20 + 3 and height =
// 50 - 3. A side handle sets one axis only and leaves the other at the note's current values, not
// the record's, as in row 2 with x = 1 and width 3. Handle 9 resizes nothing.
INSTANTIATE_TEST_SUITE_P(Rows, TextResize,
                         testing::Values(ResizeRow{1, 15, 23, 95, 47}, ResizeRow{2, 1, 23, 3, 47},
                                         ResizeRow{3, 1, 23, 105, 47}, ResizeRow{4, 15, 2, 95, 4},
                                         ResizeRow{5, 1, 2, 105, 4}, ResizeRow{6, 15, 2, 95, 53},
                                         ResizeRow{7, 1, 2, 3, 53}, ResizeRow{8, 1, 2, 105, 53},
                                         ResizeRow{9, 1, 2, 3, 4}));

} // namespace
