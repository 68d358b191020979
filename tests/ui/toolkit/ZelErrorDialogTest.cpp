#include "ui/toolkit/ZelErrorDialog.h"

#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/ScriptedModalService.h"
#include "ui/toolkit/ZelLabel.h"
#include "ui/toolkit/ZelLookAndFeel.h"
#include "ui/toolkit/ZelTextEditor.h"

#include <gtest/gtest.h>

namespace
{
using Rect = juce::Rectangle<int>;

// The message as the label lays it out: its lines, each as the range of the text it shows.
std::vector<juce::Range<int>> MessageLines(const ZelLabel& label)
{
    juce::AttributedString text;
    text.setWordWrap(juce::AttributedString::WordWrap::byWord);
    text.append(label.getText(), label.getFont(), juce::Colours::black);
    juce::TextLayout layout;
    layout.createLayout(text, static_cast<float>(label.getWidth()));
    std::vector<juce::Range<int>> lines;
    for (const juce::TextLayout::Line& line : layout)
        lines.push_back(line.stringRange);
    return lines;
}

float MessageHeight(const ZelLabel& label)
{
    juce::AttributedString text;
    text.setWordWrap(juce::AttributedString::WordWrap::byWord);
    text.append(label.getText(), label.getFont(), juce::Colours::black);
    juce::TextLayout layout;
    layout.createLayout(text, static_cast<float>(label.getWidth()));
    return layout.getHeight();
}

TEST(ZelErrorDialogTest, TheMessageLeadsWithoutItsCodeWhichGoesWithTheDetails)
{
    ZelErrorDialog dialog(7, L"lost", {});
    EXPECT_EQ(dialog.GetErrorLabel().getText(), "lost");
    EXPECT_EQ(dialog.GetErrorLabel().getName(), "ErrorLabel");
    EXPECT_EQ(dialog.GetDeveloperInfo().getName(), "DeveloperInfoText");
    EXPECT_EQ(dialog.GetDeveloperInfo().getText(), "7 lost");
    EXPECT_TRUE(dialog.GetDeveloperInfo().isReadOnly());
    EXPECT_FALSE(dialog.GetMoreInfoButton().isVisible());
    EXPECT_FALSE(dialog.GetDeveloperInfo().isVisible());
}

// Every message shows whole, beside the whole sign, its lines broken between words, with no empty
// half dialog under a short message.
TEST(ZelErrorDialogTest, TheDialogIsSizedToItsMessageWrappedBetweenWords)
{
    struct Row
    {
        const wchar_t* message;
        bool oneLine;
    };
    const Row rows[] = {
        {L"lost", true},
        {L"Could not lock this document\nThe page 12 is being edited by another user on another workstation, "
         L"who has to check it in before it can be checked out here",
         false},
        {L"SOAP connection failure", true},
        {L"A message of many words that is long enough to need several lines in the widest dialog there is, "
         L"and then some more words so that it takes at least three of them to show it all",
         false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(juce::String(row.message).toStdString());
        ZelErrorDialog dialog(5, row.message, {ZelErrorInfo(1, L"detail")});
        const ZelLabel& label = dialog.GetErrorLabel();
        const juce::Rectangle<int> bounds = dialog.getLocalBounds();
        const juce::Rectangle<int> area = dialog.GetMessageArea().getBounds();
        EXPECT_GE(dialog.getWidth(), 380);
        EXPECT_LE(dialog.getWidth(), 600);
        EXPECT_TRUE(bounds.contains(ZelErrorDialog::GetSignBox())) << "the sign is whole";
        EXPECT_TRUE(bounds.contains(area));
        EXPECT_FALSE(area.intersects(ZelErrorDialog::GetSignBox()));
        EXPECT_EQ(label.getHeight(), area.getHeight()) << "no line is cut, nothing scrolls";
        EXPECT_GE(static_cast<float>(label.getHeight()) + 0.5f, MessageHeight(label)) << "no line is cut";
        EXPECT_LE(area.getBottom(), dialog.GetMoreInfoButton().getY() - 10) << "the text stays above the buttons";
        // Beside the sign, the message takes only the height it needs.
        EXPECT_LE(dialog.getHeight(), 10 + std::max(64, area.getHeight()) + 10 + 44 + 1);

        const std::vector<juce::Range<int>> lines = MessageLines(label);
        const juce::String text = label.getText();
        const int paragraphs = juce::StringArray::fromLines(text).size();
        if (row.oneLine)
            EXPECT_EQ(static_cast<int>(lines.size()), paragraphs) << "a short message on one line";
        else
            EXPECT_GT(static_cast<int>(lines.size()), paragraphs);
        for (const juce::Range<int>& line : lines)
        {
            const int end = line.getEnd();
            if (end >= text.length())
                continue;
            const juce::juce_wchar before = text[end - 1];
            const juce::juce_wchar after = text[end];
            EXPECT_TRUE(juce::CharacterFunctions::isWhitespace(before) || juce::CharacterFunctions::isWhitespace(after))
                << "a line ends inside a word at " << end;
        }
    }
}

// An error that comes with no words of its own (a code the table has no text for, no message)
// says its code; the advice stands under the message.
TEST(ZelErrorDialogTest, AnErrorWithoutWordsShowsItsCodeAndTheAdviceFollowsTheMessage)
{
    ZelErrorDialog empty(1234, L"", {});
    EXPECT_EQ(empty.GetErrorLabel().getText(), "Error 1234");
    EXPECT_EQ(empty.GetDeveloperInfo().getText(), "1234 ");
    EXPECT_GT(empty.GetMessageArea().getHeight(), 0);
    SaveComponentSnapshot(empty, "without-words");

    ZelErrorDialog advised(7, L"SOAP connection failure", {ZelErrorInfo(7, L"connection refused")},
                           L"Check the network, then try again.");
    EXPECT_EQ(advised.GetErrorLabel().getText(), "SOAP connection failure\n\nCheck the network, then try again.");
    EXPECT_EQ(advised.GetDeveloperInfo().getText(), "7 SOAP connection failure\n\nconnection refused")
        << "the advice is the user's, the details the developer's";
    SaveComponentSnapshot(advised, "with-advice");
}

// A message too long for the highest dialog is not cut: it scrolls in its area, every line of it
// there to read.
TEST(ZelErrorDialogTest, ALongMessageScrollsInItsArea)
{
    juce::String message;
    for (int i = 1; i <= 60; ++i)
        message << "Line " << i << " of a report the server sent without details, which the user must be able to read. ";
    ZelErrorDialog dialog(52, message.toWideCharPointer(), {});
    const juce::Viewport& area = dialog.GetMessageArea();
    const ZelLabel& label = dialog.GetErrorLabel();
    EXPECT_LE(dialog.getHeight(), 10 + 480 + 10 + 44 + 1) << "the dialog stays on the screen";
    EXPECT_EQ(area.getHeight(), 480);
    EXPECT_GT(label.getHeight(), area.getHeight()) << "the label keeps the whole text";
    EXPECT_GE(static_cast<float>(label.getHeight()) + 0.5f, MessageHeight(label)) << "no line is cut";
    EXPECT_TRUE(area.isVerticalScrollBarShown());
    EXPECT_LE(label.getWidth() + area.getScrollBarThickness(), area.getWidth());
    SaveComponentSnapshot(dialog, "long");
}

TEST(ZelErrorDialogTest, MoreInfoTogglesTheDetailsAndTheSize)
{
    ZelErrorDialog dialog(17, L"locked", {ZelErrorInfo(3, L"first"), ZelErrorInfo(4, L"second")});
    const juce::Rectangle<int> collapsed = dialog.getLocalBounds();
    juce::TextButton& more = dialog.GetMoreInfoButton();
    ASSERT_TRUE(more.isVisible());
    EXPECT_FALSE(more.getWantsKeyboardFocus());
    EXPECT_EQ(dialog.GetDeveloperInfo().getText(), "17 locked\n\nfirst\n\nsecond");
    EXPECT_TRUE(dialog.GetDeveloperInfo().isMultiLine());
    EXPECT_EQ(more.getBounds(), Rect(10, dialog.getHeight() - 34, 80, 24));
    EXPECT_EQ(more.getButtonText(), "More Info");

    ScriptedModalService::PressButton(dialog, "More Info");
    EXPECT_EQ(dialog.getWidth(), 600);
    EXPECT_EQ(dialog.getHeight(), collapsed.getHeight() + 190);
    EXPECT_TRUE(dialog.GetDeveloperInfo().isVisible());
    EXPECT_EQ(more.getButtonText(), "Less Info");
    const juce::Rectangle<int> details = dialog.GetDeveloperInfo().getBounds();
    EXPECT_EQ(details.getX(), 10);
    EXPECT_EQ(details.getRight(), 590);
    EXPECT_GE(details.getY(), std::max(dialog.GetMessageArea().getBottom(), ZelErrorDialog::GetSignBox().getBottom()));
    EXPECT_GE(details.getHeight(), 150);
    EXPECT_LE(details.getBottom(), more.getY());
    EXPECT_EQ(dialog.GetOkButton()->getBounds(), Rect(510, dialog.getHeight() - 34, 80, 24));

    ScriptedModalService::PressButton(dialog, "Less Info");
    EXPECT_EQ(dialog.getLocalBounds(), collapsed);
    EXPECT_FALSE(dialog.GetDeveloperInfo().isVisible());
    EXPECT_EQ(more.getButtonText(), "More Info");
}

TEST(ZelErrorDialogTest, WarningSignIsWholeTranslucentRedWithTheMarkCutOut)
{
    ZelErrorDialog dialog(7, L"lost", {});
    const juce::Image image = RenderComponent(dialog);
    const juce::Rectangle<int> box = ZelErrorDialog::GetSignBox();
    // Nothing is painted behind the sign: the background is transparent.
    const juce::Colour inTriangle = image.getPixelAt(box.getX() + 12, box.getBottom() - 6);
    EXPECT_EQ(inTriangle.getAlpha(), 0x55);
    EXPECT_EQ(inTriangle.getRed(), 0xFF);
    EXPECT_NEAR(inTriangle.getGreen(), 0x55, 2) << inTriangle.toString(); // premultiplied storage rounds
    EXPECT_NEAR(inTriangle.getBlue(), 0x55, 2);
    // Its three corners are in the dialog: the apex at the top middle, the base's two ends.
    EXPECT_EQ(image.getPixelAt(box.getCentreX(), box.getY() + 4).getAlpha(), 0x55);
    EXPECT_EQ(image.getPixelAt(box.getX() + 3, box.getBottom() - 3).getAlpha(), 0x55);
    EXPECT_EQ(image.getPixelAt(box.getRight() - 3, box.getBottom() - 3).getAlpha(), 0x55);
    // The middle of the "!" stem is cut out.
    bool cutOut = false;
    for (int y = box.getY() + box.getHeight() / 4; y < box.getCentreY() && !cutOut; ++y)
        cutOut = image.getPixelAt(box.getCentreX(), y).getAlpha() == 0;
    EXPECT_TRUE(cutOut);
}
} // namespace
