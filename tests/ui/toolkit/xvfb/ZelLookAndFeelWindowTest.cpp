#include "ui/toolkit/ZelLookAndFeel.h"

#include "UiWindowFixture.h"
#include "WaitUntil.h"
#include "testing/ui/UiTestPump.h"
#include "ui/toolkit/ZelThemes.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace
{
using ZelLookAndFeelWindowTest = UiWindowFixture;

class CountingWindow : public juce::Component
{
public:
    void lookAndFeelChanged() override { ++changes; }

    int changes = 0;
};

TEST_F(ZelLookAndFeelWindowTest, ApplyColoursTellsEveryTopLevelWindow)
{
    CountingWindow first;
    CountingWindow second;
    for (CountingWindow* window : {&first, &second})
    {
        window->setSize(50, 50);
        window->addToDesktop(0);
    }
    first.changes = second.changes = 0;
    lookAndFeel_->ApplyColours();
    EXPECT_EQ(first.changes, 1);
    EXPECT_EQ(second.changes, 1);
    for (CountingWindow* window : {&first, &second})
        window->removeFromDesktop();
}

// The message boxes draw their icon whole, in the column beside the text: every pixel of the icon's
// colour lies in the 64-pixel box 8 pixels in from the top left corner, and the box holds the sign.
TEST_F(ZelLookAndFeelWindowTest, MessageBoxIconsAreDrawnWhole)
{
    ZelLookAndFeel& lnf = *lookAndFeel_;
    lnf.setColourScheme(ZelThemeLight);
    lnf.ApplyColours();
    for (const auto type : {juce::MessageBoxIconType::WarningIcon, juce::MessageBoxIconType::InfoIcon})
    {
        juce::AlertWindow alert("Zel", "You have been disconnected.", type, nullptr);
        alert.setLookAndFeel(&lnf);
        alert.addButton("Ok", 1);
        const juce::Image image = alert.createComponentSnapshot(alert.getLocalBounds(), true, 1.0f);
        const juce::Colour background = alert.findColour(juce::AlertWindow::backgroundColourId);
        const juce::Rectangle<int> box(9, 9, 64, 64); // inside the one-pixel outline
        int inside = 0;
        // Clear of the box's rounded outline, above the buttons' bar (10 pixels above the buttons).
        int barTop = image.getHeight() - 4;
        for (juce::Component* child : alert.getChildren())
            if (dynamic_cast<juce::TextButton*>(child) != nullptr)
                barTop = std::min(barTop, child->getY() - 10);
        for (int y = 4; y < barTop; ++y)
            for (int x = 4; x < 80; ++x)
            {
                const juce::Colour pixel = image.getPixelAt(x, y);
                // The icon is reddish or bluish over the background; the text starts at x 80.
                const bool icon = std::abs(pixel.getRed() - background.getRed()) > 12 ||
                                  std::abs(pixel.getBlue() - background.getBlue()) > 12;
                if (!icon)
                    continue;
                EXPECT_TRUE(box.expanded(1).contains(x, y)) << "icon pixel outside its box at " << x << "," << y;
                inside += box.contains(x, y) ? 1 : 0;
            }
        EXPECT_GT(inside, 64 * 64 / 5) << "the sign fills its box";
        alert.setLookAndFeel(nullptr);
    }
}

// The caret a text field shows (a child of its text holder); null when it has none.
juce::CaretComponent* CaretOf(juce::Component& component)
{
    for (juce::Component* child : component.getChildren())
    {
        if (auto* caret = dynamic_cast<juce::CaretComponent*>(child))
            return caret;
        if (juce::CaretComponent* caret = CaretOf(*child))
            return caret;
    }
    return nullptr;
}

// The caret inherits its blink timer privately; a cast of the old kind reaches it.
juce::Timer& BlinkOf(juce::CaretComponent& caret)
{
    return (juce::Timer&) caret;
}

// A caret blinks while its field has the keyboard focus, and its timer rests otherwise (every field
// of a palette kept its timer waking the process, focused or not); a field that gains the focus
// blinks again.
TEST_F(ZelLookAndFeelWindowTest, ACaretBlinksOnlyWhileItsFieldHasTheFocus)
{
    const int wait = static_cast<int>(std::chrono::milliseconds(kEventDeadline).count());
    juce::Component window;
    juce::TextEditor first;
    juce::TextEditor second;
    window.setSize(240, 80);
    first.setBounds(10, 10, 220, 24);
    second.setBounds(10, 44, 220, 24);
    window.addAndMakeVisible(first);
    window.addAndMakeVisible(second);
    window.addToDesktop(0);
    window.setVisible(true);
    const auto focus = [&](juce::Component& field) {
        return PumpUntil([&] {
            field.grabKeyboardFocus();
            return field.hasKeyboardFocus(false);
        }, wait);
    };
    ASSERT_TRUE(focus(first));
    juce::CaretComponent* firstCaret = CaretOf(first);
    juce::CaretComponent* secondCaret = CaretOf(second);
    ASSERT_NE(firstCaret, nullptr);
    ASSERT_NE(secondCaret, nullptr);

    // The focused field's caret blinks: each tick turns it over.
    EXPECT_TRUE(BlinkOf(*firstCaret).isTimerRunning());
    EXPECT_FALSE(BlinkOf(*secondCaret).isTimerRunning());
    const bool shown = firstCaret->isVisible();
    BlinkOf(*firstCaret).timerCallback();
    EXPECT_NE(firstCaret->isVisible(), shown);
    BlinkOf(*firstCaret).timerCallback();
    EXPECT_EQ(firstCaret->isVisible(), shown);
    EXPECT_TRUE(BlinkOf(*firstCaret).isTimerRunning());

    // The focus moves on: the other field blinks, and the first one's next tick hides its caret for
    // good and stops its timer.
    ASSERT_TRUE(focus(second));
    EXPECT_TRUE(BlinkOf(*secondCaret).isTimerRunning());
    BlinkOf(*firstCaret).timerCallback();
    EXPECT_FALSE(firstCaret->isVisible());
    EXPECT_FALSE(BlinkOf(*firstCaret).isTimerRunning());

    // Back to the first field: its caret shows and blinks again.
    ASSERT_TRUE(focus(first));
    EXPECT_TRUE(firstCaret->isVisible());
    EXPECT_TRUE(BlinkOf(*firstCaret).isTimerRunning());
    window.removeFromDesktop();
}

// The message boxes' buttons look as the host's alerts' do: flat, the default one (Return) filled
// blue, the other light grey with a grey border, on a bar of their own below the text.
TEST_F(ZelLookAndFeelWindowTest, MessageBoxButtonsLookAsTheHostsAlerts)
{
    ZelLookAndFeel& lnf = *lookAndFeel_;
    lnf.setColourScheme(ZelThemeLight);
    lnf.ApplyColours();
    juce::AlertWindow alert("Zel", "Replace the local copy of the document?", juce::MessageBoxIconType::WarningIcon, nullptr);
    alert.setLookAndFeel(&lnf);
    alert.addButton("Yes", 1, juce::KeyPress(juce::KeyPress::returnKey));
    alert.addButton("No", 0, juce::KeyPress(juce::KeyPress::escapeKey));
    const juce::Image image = alert.createComponentSnapshot(alert.getLocalBounds(), true, 1.0f);
    std::vector<juce::Component*> buttons;
    for (juce::Component* child : alert.getChildren())
        if (dynamic_cast<juce::TextButton*>(child) != nullptr)
            buttons.push_back(child);
    ASSERT_EQ(buttons.size(), 2u);
    const auto at = [&](juce::Point<int> p) { return image.getPixelAt(p.x, p.y).getARGB() & 0xffffffu; };
    for (juce::Component* button : buttons)
    {
        const bool isDefault = static_cast<juce::Button*>(button)->getButtonText() == "Yes";
        const juce::Rectangle<int> box = button->getBounds();
        EXPECT_EQ(at(box.getTopLeft() + juce::Point<int>(4, 4)), isDefault ? 0x2f6fb5u : 0xf4f4f4u);
        EXPECT_EQ(at(box.getTopLeft()), isDefault ? 0x24578fu : 0x9a9a9au) << "the border";
    }
    // The bar: the same colour on both sides of the buttons, not the box's background.
    const juce::Point<int> barLeft(6, buttons[0]->getY() - 5), barRight(image.getWidth() - 6, buttons[0]->getY() - 5);
    EXPECT_EQ(at(barLeft), at(barRight));
    EXPECT_NE(at(barLeft), alert.findColour(juce::AlertWindow::backgroundColourId).getARGB() & 0xffffffu);
    alert.setLookAndFeel(nullptr);
}
} // namespace
