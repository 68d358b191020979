// The drawing facade: forwarding to the back end and doing nothing without one.

#include "AnnotTestSupport.h"

#include "commonZi/Annotations/VyDrawContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using annot_test::RecordingBackEnd;

// The factory takes no arguments, so the recorder's journal has to be reachable at namespace
// scope.
std::vector<std::string> gCalls;

std::unique_ptr<VyDrawContextImplement> MakeRecorder()
{
    return std::make_unique<RecordingBackEnd>(&gCalls);
}

void DrawEverything(VyDrawContext& context)
{
    // Arguments within a call mostly differ, so that a swapped pair shows up in the journal.
    context.SetColour(0.5, 0.25, 1, 0.75);
    context.SetRGBColour(1, 0, 0);
    context.SetLineWidth(2);
    context.StrokeRect(1, 2, 3, 4);
    context.FillRect(1, 2, 3, 4);
    context.NewPath(3);
    context.MoveTo(1, 2);
    context.CurveTo1(1, 2, 3, 4);
    context.CurveTo(1, 2, 3, 4, 5, 6);
    context.Stroke();
    context.DrawText(12, L"hi", 7, 8);
}

TEST(VyDrawContext, WithoutAFactoryEveryOperationDoesNothing)
{
    // The factory is shared by all contexts, so the test clears it instead of relying on what ran
    // before.
    VyDrawContext::SetImplementFactory(nullptr);
    VyDrawContext context;
    EXPECT_EQ(context.GetImplement(), nullptr);
    DrawEverything(context);
    // Without a back end the results are not written; the negative start values prove that.
    double width = -1, height = -2;
    context.MeasureText(12, L"text", width, height);
    EXPECT_EQ(width, -1);
    EXPECT_EQ(height, -2);
}

TEST(VyDrawContext, ForwardsToTheRegisteredBackEnd)
{
    gCalls.clear();
    // Must come before the context is built, because the back end is expected as soon as it
    // exists.
    VyDrawContext::SetImplementFactory(&MakeRecorder);
    {
        VyDrawContext context;
        ASSERT_NE(context.GetImplement(), nullptr);
        DrawEverything(context);
        double width = 0, height = 0;
        context.MeasureText(12, L"text", width, height);
        // Four characters of 6 each; the recorder ignores the font size of 12.
        EXPECT_EQ(width, 24);
        EXPECT_EQ(height, 10);
    }
    // Reset before the check, so that contexts in later tests start without a recorder.
    VyDrawContext::SetImplementFactory(nullptr);
    EXPECT_EQ(gCalls, (std::vector<std::string>{
                          "SetColour 0.5 0.25 1 0.75", "SetRGBColour 1 0 0", "SetLineWidth 2",
                          "StrokeRect 1 2 3 4", "FillRect 1 2 3 4", "NewPath 3", "MoveTo 1 2",
                          "CurveTo1 1 2 3 4", "CurveTo 1 2 3 4 5 6", "Stroke", "DrawText 'hi' 12 7 8"}));
}

} // namespace
