#include "ui/toolkit/ZelErrorDialog.h"

#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/ScriptedModalService.h"
#include "ui/toolkit/ZelLabel.h"
#include "ui/toolkit/ZelLookAndFeel.h"
#include "ui/toolkit/ZelTextEditor.h"
#include "ui/toolkit/ZelThemes.h"

#include <gtest/gtest.h>

#include <memory>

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

// The plug-in's look (the light theme, as the host starts) as JUCE's default while it lives.
class LightLook
{
public:
    LightLook() : lookAndFeel_(std::make_unique<ZelLookAndFeel>(true))
    {
        lookAndFeel_->setColourScheme(ZelThemeLight);
        lookAndFeel_->ApplyColours();
        juce::LookAndFeel::setDefaultLookAndFeel(lookAndFeel_.get());
    }
    ~LightLook() { juce::LookAndFeel::setDefaultLookAndFeel(nullptr); }
    LightLook(const LightLook&) = delete;
    LightLook& operator=(const LightLook&) = delete;

private:
    std::unique_ptr<ZelLookAndFeel> lookAndFeel_;
};

// The dialog as its window shows it: over the window's background.
class DialogWindowFace final : public juce::Component
{
public:
    explicit DialogWindowFace(juce::Component& dialog)
    {
        addAndMakeVisible(dialog);
        setSize(dialog.getWidth(), dialog.getHeight());
    }
    void paint(juce::Graphics& g) override { g.fillAll(findColour(juce::ResizableWindow::backgroundColourId)); }
};

// Where the picture's pixels stand out from the background: their number and their bounds.
struct Ink
{
    int pixels = 0;
    juce::Rectangle<int> bounds;
};

Ink InkIn(const juce::Image& image, juce::Rectangle<int> area, juce::Colour background)
{
    Ink ink;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const juce::Colour pixel = image.getPixelAt(x, y);
            const int distance = std::abs(pixel.getRed() - background.getRed()) +
                                 std::abs(pixel.getGreen() - background.getGreen()) +
                                 std::abs(pixel.getBlue() - background.getBlue());
            if (distance < 96)
                continue;
            ++ink.pixels;
            const juce::Rectangle<int> point(x - area.getX(), y - area.getY(), 1, 1);
            ink.bounds = ink.bounds.isEmpty() ? point : ink.bounds.getUnion(point);
        }
    return ink;
}

// The text as the message's font sets it, wrapped in the width, drawn alone on the background: what
// the dialog's message area must show.
juce::Image ReferenceText(const juce::String& text, const ZelLabel& label, juce::Colour background, juce::Rectangle<int> area)
{
    juce::Image image(juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
    juce::Graphics g(image);
    g.fillAll(background);
    juce::AttributedString attributed;
    attributed.setWordWrap(juce::AttributedString::WordWrap::byWord);
    attributed.setJustification(juce::Justification::topLeft);
    attributed.append(text, label.getFont(), label.findColour(juce::Label::textColourId));
    juce::TextLayout layout;
    layout.createLayout(attributed, static_cast<float>(label.getWidth()));
    layout.draw(g, juce::Rectangle<float>(0.0f, 0.0f, static_cast<float>(label.getWidth()), static_cast<float>(area.getHeight())));
    return image;
}

// The dialog's picture as its window shows it, written to the screenshots; its message area shows
// the expected text as the reference sets it: the same ink, in the same place.
void ExpectMessageShown(ZelErrorDialog& dialog, const juce::String& expected, const juce::String& name)
{
    DialogWindowFace face(dialog);
    const std::filesystem::path file = SaveComponentSnapshot(face, name);
    const juce::Image picture = RenderComponent(face);
    CheckScreenshotFile(file, face.getWidth(), face.getHeight());
    const juce::Colour background = face.findColour(juce::ResizableWindow::backgroundColourId);
    // The label's part of the area (a scroll bar may stand beside it).
    const juce::Rectangle<int> area =
        dialog.GetMessageArea().getBounds().withWidth(std::min(dialog.GetMessageArea().getWidth(), dialog.GetErrorLabel().getWidth()));
    const Ink shown = InkIn(picture, area, background);
    const juce::Image reference = ReferenceText(expected, dialog.GetErrorLabel(), background, area);
    const Ink wanted = InkIn(reference, reference.getBounds(), background);
    ASSERT_GT(wanted.pixels, 50) << "the reference has no text";
    EXPECT_NEAR(shown.pixels, wanted.pixels, wanted.pixels / 20) << "the text's ink in " << file;
    EXPECT_LE(std::abs(shown.bounds.getX() - wanted.bounds.getX()), 1) << file;
    EXPECT_LE(std::abs(shown.bounds.getY() - wanted.bounds.getY()), 1) << file;
    EXPECT_LE(std::abs(shown.bounds.getRight() - wanted.bounds.getRight()), 1) << file;
    EXPECT_LE(std::abs(shown.bounds.getBottom() - wanted.bounds.getBottom()), 1) << file;
    face.removeChildComponent(&dialog);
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
    const LightLook look;
    ZelErrorDialog empty(1234, L"", {});
    EXPECT_EQ(empty.GetErrorLabel().getText(), "Error 1234");
    EXPECT_EQ(empty.GetDeveloperInfo().getText(), "1234 ");
    EXPECT_GT(empty.GetMessageArea().getHeight(), 0);
    ExpectMessageShown(empty, "Error 1234", "without-words");

    ZelErrorDialog advised(7, L"SOAP connection failure", {ZelErrorInfo(7, L"connection refused")},
                           L"Check the network, then try again.");
    EXPECT_EQ(advised.GetErrorLabel().getText(), "SOAP connection failure\n\nCheck the network, then try again.");
    EXPECT_EQ(advised.GetDeveloperInfo().getText(), "7 SOAP connection failure\n\nconnection refused")
        << "the advice is the user's, the details the developer's";
    ExpectMessageShown(advised, "SOAP connection failure\n\nCheck the network, then try again.", "with-advice");
}

// A message too long for the highest dialog is not cut: it scrolls in its area, every line of it
// there to read.
TEST(ZelErrorDialogTest, ALongMessageScrollsInItsArea)
{
    const LightLook look;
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
    // Its first lines show in the area, the rest scrolled out of it.
    ExpectMessageShown(dialog, message, "long");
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
