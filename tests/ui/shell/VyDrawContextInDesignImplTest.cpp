// The annotation drawing back end on a recording port: each operation's port calls with an origin,
// the operations without port, and text measuring with the stand-in's font metrics.

#include "ui/shell/VyDrawContextInDesignImpl.h"

#include "host/drawing/RecordingPort.h"
#include "host/fonts/FontMetricsFixture.h"
#include "host/testing/TestHost.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace draw_back_end_test
{

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Each row pairs one back end call with the exact port calls it must cause, in order. The test
// without a port runs the same calls but ignores the expected list.
struct BackEndCase
{
    const char* name;
    std::function<void(VyDrawContextInDesignImpl&)> call;
    std::vector<std::string> withPort;
};

// Origin (3, 4) throughout.
const std::vector<BackEndCase>& BackEndCases()
{
    // The rows show which numbers the origin shifts. StrokeRect takes edges, so all four move:
    // 1+3, 2+4, 10+3 and 20+4 give 4 6 13 24. FillRect moves only its corner and passes 10 and 20
    // through as they are. DrawText passes 5 6 unshifted, and SetOrigin makes no port call. An
    // opacity below 1 follows a reset to 1.
    static const std::vector<BackEndCase> cases = {
        {"StrokeRect", [](auto& b) { b.StrokeRect(1, 2, 10, 20); }, {"59 stroke rect 4 6 13 24"}},
        {"SetColour", [](auto& b) { b.SetColour(0.2, 0.4, 0.6, 0.5); },
         {"30 rgb 0.2 0.4 0.6", "24 opacity 1 1", "24 opacity 0.5 1"}},
        {"SetRGBColour", [](auto& b) { b.SetRGBColour(1, 0, 0); }, {"30 rgb 1 0 0", "24 opacity 1 1"}},
        {"SetLineWidth", [](auto& b) { b.SetLineWidth(2); }, {"17 line width 2"}},
        {"FillRect", [](auto& b) { b.FillRect(1, 2, 10, 20); }, {"58 fill rect 4 6 10 20"}},
        {"NewPath", [](auto& b) { b.NewPath(7); }, {"4 new path 7"}},
        {"MoveTo", [](auto& b) { b.MoveTo(1, 2); }, {"5 move to 4 6"}},
        {"CurveTo1", [](auto& b) { b.CurveTo1(1, 2, 5, 6); }, {"9 curve to 4 6 8 10"}},
        {"CurveTo", [](auto& b) { b.CurveTo(1, 2, 5, 6, 7, 8); }, {"8 curve to 4 6 8 10 10 12"}},
        {"Stroke", [](auto& b) { b.Stroke(); }, {"41 stroke path"}},
        {"SetOrigin", [](auto& b) { b.SetOrigin(100, 100); }, {}},
        {"DrawText", [](auto& b) { b.DrawText(12, L"Ab1", 5, 6); },
         {"50 select font 12 \"Arial\"", "46 show text 5 6 3 \"Ab1\" 1 0 0"}},
    };
    return cases;
}

// "Ab1" at 10 pt in Arial's face (Nimbus Sans): A 6.67, kerned with b by 0.04, b 5.56, 1 5.56.
constexpr double kAb1At10 = 6.67 + 0.04 + 5.56 + 5.56;

class DrawBackEndTest : public ::testing::Test
{
protected:
    // The vertical metrics are set through a free function and outlast a test, so they are put
    // back for the next one.
    void TearDown() override { hs::ResetFontVerticalMetrics(); }

    hs::TestHost host_;
};

TEST_F(DrawBackEndTest, EachOperationGoesToItsPortSlotWithTheOriginAdded)
{
    for (const BackEndCase& row : BackEndCases()) {
        // A fresh port and back end for each row keep the SetOrigin row's (100, 100) and the
        // recorded calls out of the rows after it.
        hs::RecordingPort port;
        VyDrawContextInDesignImpl backEnd;
        backEnd.SetGraphicsPort(&port);
        backEnd.SetOrigin(3, 4);
        row.call(backEnd);
        EXPECT_THAT(port.Calls(), ElementsAreArray(row.withPort)) << row.name;
    }
}

TEST_F(DrawBackEndTest, WithoutPortNothingIsDrawnAndTextIsStillMeasured)
{
    VyDrawContextInDesignImpl backEnd;
    backEnd.SetOrigin(3, 4);
    for (const BackEndCase& row : BackEndCases())
        row.call(backEnd);
    // Both outputs start at -1, which no correct measurement gives, so an output left unwritten
    // fails.
    double width = -1;
    double height = -1;
    hs::SetFontVerticalMetrics(0.75, 0.25);
    backEnd.MeasureText(10, L"Ab1", width, height);
    EXPECT_NEAR(width, kAb1At10, 1e-9);
    EXPECT_DOUBLE_EQ(height, 10);
}

TEST_F(DrawBackEndTest, MeasuresTextWithTheInstanceAtTheSize)
{
    struct Row
    {
        const char* name;
        double size;
        const wchar_t* text;
        double ascent;
        double descent;
        double width;
        double height;
    };
    // Height is the size times ascent plus descent: 10 * (0.75 + 0.25) = 10. When that sum is
    // practically 0, it is 1.5 times the size: 15 for size 10, 30 for size 20. A size of 0 or less
    // gives 0 both ways.
    const Row rows[] = {
        {"Arial's widths, kerned", 10, L"Ab1", 0.75, 0.25, kAb1At10, 10},
        {"empty text", 10, L"", 0.75, 0.25, 0, 10},
        {"size 0", 0, L"Ab1", 0.75, 0.25, 0, 0},
        {"negative size", -4, L"Ab1", 0.75, 0.25, 0, 0},
        {"vertical metrics adding up to 0", 10, L"Ab1", 0.5, -0.5, kAb1At10, 15},
        {"vertical metrics within 1e-8 of 0", 20, L"A", 1e-11, 0, 13.34, 30},
        {"a character the face lacks is its missing glyph", 10, L"\U0001F600", 0.75, 0.25, 2.78, 10},
    };
    for (const Row& row : rows) {
        hs::SetFontVerticalMetrics(row.ascent, row.descent);
        VyDrawContextInDesignImpl backEnd;
        double width = -1;
        double height = -1;
        backEnd.MeasureText(row.size, row.text, width, height);
        EXPECT_NEAR(width, row.width, 1e-9) << row.name;
        EXPECT_DOUBLE_EQ(height, row.height) << row.name;
    }
}

TEST_F(DrawBackEndTest, DrawsTextAsUTF16Units)
{
    hs::RecordingPort port;
    VyDrawContextInDesignImpl backEnd;
    backEnd.SetGraphicsPort(&port);
    // The expected length is 3 units: one for the accented letter and two for the surrogate pair.
    // Only the start of the call is compared, so the recorded spelling of the text doesn't matter.
    backEnd.DrawText(9, L"\u00e9\U0001F600", 1, 2);
    ASSERT_EQ(port.Calls().size(), 2u);
    EXPECT_EQ(port.Calls()[1].rfind("46 show text 1 2 3 ", 0), 0u) << port.Calls()[1];
}

} // namespace draw_back_end_test
