/*
 * Checks the string, integer, choice, bool, colour and double parameters through their common
 * interface, then the details of their editors. A table drives the common part: a value text goes
 * in, the sent value and the display text come out, and a clone must match its source. The other
 * tests create an editor, change it as a user would and read the parameter back. An editor can
 * rewrite the value text as soon as it is created, so the order of SetValue and CreateEditor
 * matters.
 */
#include "ui/browser/ZelQueryParameterBool.h"
#include "ui/browser/ZelQueryParameterChoice.h"
#include "ui/browser/ZelQueryParameterColour.h"
#include "ui/browser/ZelQueryParameterDouble.h"
#include "ui/browser/ZelQueryParameterInteger.h"
#include "ui/browser/ZelQueryParameterString.h"
#include "ui/toolkit/ZelComboBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{
// One parameter kind with its expected texts. The value sent and the text shown are separate
// columns because they can differ: a colour sends 16711680 and shows FF0000.
struct KindRow
{
    const char* what;
    // A factory rather than an object, so the test starts from a new parameter that nothing has
    // set yet.
    std::function<std::unique_ptr<ZelQueryParameter>()> make;
    int kindCode;
    const wchar_t* newValue;     // what a new parameter sends
    const wchar_t* goodText;     // a value text it takes
    const wchar_t* goodValue;    // what it then sends
    const wchar_t* goodDisplay;  // and shows
    const wchar_t* garbageValue; // what it sends after SetValue("garbage") following goodText
    const wchar_t* garbageDisplay;
};

// Garbage is handled in three ways. String, integer and double take the text as it is; choice
// keeps its key 7 and bool falls back to 0; colour sends the garbage but goes on showing the last
// good colour. Choice shows nothing for 7 because no entry with that key was added, and bool turns
// 2 into 1.
const KindRow kKinds[] = {
    {"string", [] { return std::make_unique<ZelQueryParameterString>(L"s", 0); }, 1, L"", L"abc", L"abc", L"abc",
     L"garbage", L"garbage"},
    {"integer", [] { return std::make_unique<ZelQueryParameterInteger>(L"i", 0, 0, 100, 1); }, 2, L"", L"12",
     L"12", L"12", L"garbage", L"garbage"},
    {"choice", [] { return std::make_unique<ZelQueryParameterChoice>(L"c", 0); }, 3, L"0", L"7", L"7", L"",
     L"7", L""},
    {"bool", [] { return std::make_unique<ZelQueryParameterBool>(L"b", 1); }, 5, L"0", L"2", L"1", L"yes", L"0",
     L"no"},
    {"colour", [] { return std::make_unique<ZelQueryParameterColour>(L"k", 0); }, 6, L"", L"16711680",
     L"16711680", L"FF0000", L"garbage", L"FF0000"},
    {"double", [] { return std::make_unique<ZelQueryParameterDouble>(L"d", 0, 0, 10, 0.5); }, 7, L"", L"2.5",
     L"2.5", L"2.5", L"garbage", L"garbage"},
};

class QueryParameterKinds : public ::testing::TestWithParam<KindRow>
{
};

TEST_P(QueryParameterKinds, ValueDisplayGarbageAndClone)
{
    const KindRow& row = GetParam();
    std::unique_ptr<ZelQueryParameter> parameter = row.make();
    EXPECT_EQ(parameter->GetKindCode(), row.kindCode);
    EXPECT_EQ(parameter->GetValue(), row.newValue);

    parameter->SetValue(row.goodText);
    EXPECT_EQ(parameter->GetValue(), row.goodValue);
    EXPECT_EQ(parameter->GetDisplayText(), row.goodDisplay);

    parameter->SetValue(L"garbage");
    EXPECT_EQ(parameter->GetValue(), row.garbageValue);
    EXPECT_EQ(parameter->GetDisplayText(), row.garbageDisplay);

    // Puts a good value back after the garbage, so that the clone is compared on a value that was
    // really read.
    parameter->SetValue(row.goodText);
    std::unique_ptr<ZelQueryParameter> clone = parameter->Clone();
    EXPECT_EQ(clone->GetKindCode(), parameter->GetKindCode());
    EXPECT_EQ(clone->GetName(), parameter->GetName());
    EXPECT_EQ(clone->GetMarkerFlag(), parameter->GetMarkerFlag());
    EXPECT_EQ(clone->GetValue(), parameter->GetValue());
    EXPECT_EQ(clone->GetDisplayText(), parameter->GetDisplayText());
}

INSTANTIATE_TEST_SUITE_P(AllKinds, QueryParameterKinds, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.what); });

// Text and number are held apart: garbage replaces the text, while the number stays and is what
// the editor starts from. Creating the editor then overwrites the garbage text with the number.
TEST(ZelQueryParameterTest, NumbersKeepTheirValueOnGarbageAndFormatFromTheSlider)
{
    ZelQueryParameterInteger integer(L"i", 0, 0, 100, 1);
    integer.SetValue(L"7");
    integer.SetValue(L"x"); // text taken, number stays 7
    std::unique_ptr<juce::Component> editor = integer.CreateEditor();
    auto* slider = dynamic_cast<juce::Slider*>(editor.get());
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->getValue(), 7.0);
    EXPECT_EQ(integer.GetValue(), L"7.000000"); // the handler ran once at creation
    // The synchronous notification runs the handler before setValue returns, so the new value can
    // be read on the next line.
    slider->setValue(5.0, juce::sendNotificationSync);
    EXPECT_EQ(integer.GetValue(), L"5.000000");
    EXPECT_EQ(slider->getSliderStyle(), juce::Slider::IncDecButtons);

    ZelQueryParameterDouble real(L"d", 0, 0, 10, 0.01);
    std::unique_ptr<juce::Component> realEditor = real.CreateEditor();
    // Nothing was set, yet the value is no longer empty, since creating the editor sent the
    // starting 0. The two decimals go with the step of 0.01.
    EXPECT_EQ(real.GetValue(), L"0.00");
    dynamic_cast<juce::Slider&>(*realEditor).setValue(5.0, juce::sendNotificationSync);
    EXPECT_EQ(real.GetValue(), L"5.00");
    EXPECT_EQ(real.Clone()->GetValue(), L"5.00");

    // Of 200 pixels the text box gets 150, which leaves 50 for the buttons. A width of 40 is less
    // than those 50, so the box gets none.
    realEditor->setSize(200, 24);
    EXPECT_EQ(dynamic_cast<juce::Slider&>(*realEditor).getTextBoxWidth(), 150);
    realEditor->setSize(40, 24);
    EXPECT_EQ(dynamic_cast<juce::Slider&>(*realEditor).getTextBoxWidth(), 0);
}

TEST(ZelQueryParameterTest, ChoiceEntriesKeyZeroAndBlank)
{
    ZelQueryParameterChoice choice(L"c", 0);
    choice.AddChoice(2, L"beta");
    choice.AddChoice(0, L"Alpha");
    choice.AddChoice(2, L"Beta"); // replaces the text
    std::unique_ptr<juce::Component> editor = choice.CreateEditor();
    auto& box = dynamic_cast<ZelComboBox&>(*editor);
    // Three calls to AddChoice give two entries, as key 2 was used twice; the blank entry makes
    // the third item.
    ASSERT_EQ(box.getNumItems(), 3);
    EXPECT_EQ(box.getItemText(0), " ");
    // A JUCE combo box uses id 0 for "nothing selected", so the blank entry and key 0 need ids of
    // their own. Key 2 serves as its own id.
    EXPECT_EQ(box.getItemId(0), ZelQueryParameterChoice::kBlankId);
    EXPECT_EQ(box.getItemText(1), "Alpha");
    EXPECT_EQ(box.getItemId(1), ZelQueryParameterChoice::kKeyZeroId);
    EXPECT_EQ(box.getItemText(2), "Beta");
    EXPECT_EQ(box.getSelectedId(), 0); // never edited: nothing selected, even with a key-0 choice
    EXPECT_EQ(choice.GetValue(), L"0");

    box.setSelectedId(ZelQueryParameterChoice::kKeyZeroId, juce::sendNotificationSync);
    // The same value as before any selection; it is the display text that now tells the two states
    // apart.
    EXPECT_EQ(choice.GetValue(), L"0");
    EXPECT_EQ(choice.GetDisplayText(), L"Alpha");
    box.setSelectedId(2, juce::sendNotificationSync);
    EXPECT_EQ(choice.GetValue(), L"2");
    EXPECT_EQ(choice.GetDisplayText(), L"Beta");
    box.setSelectedId(ZelQueryParameterChoice::kBlankId, juce::sendNotificationSync);
    // The blank entry is sent as the smallest 32-bit integer, which keeps it distinct from the
    // real key 0.
    EXPECT_EQ(choice.GetValue(), L"-2147483648");
    EXPECT_EQ(choice.GetDisplayText(), L"");

    choice.SetValue(L"2");
    std::unique_ptr<ZelQueryParameter> clone = choice.Clone();
    auto& cloned = dynamic_cast<ZelQueryParameterChoice&>(*clone);
    EXPECT_EQ(cloned.GetChoices(), choice.GetChoices());
    EXPECT_EQ(cloned.GetKey(), 2);
    std::unique_ptr<juce::Component> second = choice.CreateEditor();
    EXPECT_EQ(dynamic_cast<juce::ComboBox&>(*second).getSelectedId(), 2); // the current key is shown
}

TEST(ZelQueryParameterTest, EditorsWriteTheirParameters)
{
    ZelQueryParameterBool flag(L"b", 0);
    std::unique_ptr<juce::Component> toggleEditor = flag.CreateEditor();
    auto& toggle = dynamic_cast<juce::ToggleButton&>(*toggleEditor);
    EXPECT_FALSE(toggle.getToggleState());
    toggle.setToggleState(true, juce::sendNotificationSync);
    EXPECT_EQ(flag.GetValue(), L"1");
    EXPECT_EQ(flag.GetDisplayText(), L"yes");
    EXPECT_EQ(flag.Clone()->GetValue(), L"1");

    ZelQueryParameterString text(L"s", 0);
    text.SetValue(L"start");
    std::unique_ptr<juce::Component> textEditor = text.CreateEditor();
    auto& editor = dynamic_cast<juce::TextEditor&>(*textEditor);
    EXPECT_EQ(editor.getText(), "start");
    editor.setText("typed", true); // the editor tells its listeners asynchronously
    // Runs the message loop in steps of 10 ms until the change arrives, and gives up after 200
    // steps, about two seconds, so a lost notification fails the test instead of hanging it.
    for (int i = 0; i < 200 && text.GetValue() != L"typed"; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    EXPECT_EQ(text.GetValue(), L"typed");
    EXPECT_EQ(text.Clone()->GetValue(), L"typed");
}

// The value is a decimal number with red in the highest of three bytes: 0xFF8000 is 255 * 65536 +
// 128 * 256 = 16744448. The display text is the same number as six hex digits.
TEST(ZelQueryParameterTest, ColourTextsAndSwatch)
{
    ZelQueryParameterColour colour(L"k", 0);
    colour.SetColour(0xFF8000);
    EXPECT_EQ(colour.GetValue(), L"16744448");
    EXPECT_EQ(colour.GetDisplayText(), L"FF8000");
    // All bits of -1 are set and the low 24 of them are shown, hence FFFFFF.
    colour.SetValue(L"-1");
    EXPECT_EQ(colour.GetDisplayText(), L"FFFFFF");
    colour.SetValue(L"255");
    EXPECT_EQ(colour.GetDisplayText(), L"0000FF");

    colour.SetValue(L"not a number"); // the swatch reads 0 and both texts take their normal form
    std::unique_ptr<juce::Component> editor = colour.CreateEditor();
    auto& swatch = dynamic_cast<ZelQueryParameterColour::ColourPropertyComponent&>(*editor);
    EXPECT_EQ(swatch.GetColour(), juce::Colour(0, 0, 0));
    EXPECT_EQ(colour.GetValue(), L"0");
    EXPECT_EQ(colour.GetDisplayText(), L"000000");

    swatch.ColourSelected(juce::Colour(0x80123456u)); // alpha dropped
    EXPECT_EQ(colour.GetValue(), std::to_wstring(0x123456));
    EXPECT_EQ(colour.GetDisplayText(), L"123456");
    // The swatch keeps the alpha it was given; it is the parameter that stores the lower three
    // bytes alone.
    EXPECT_EQ(swatch.GetColour(), juce::Colour(0x80123456u));

    colour.SetValue(std::to_wstring(0x00FF00));
    std::unique_ptr<juce::Component> second = colour.CreateEditor();
    EXPECT_EQ(dynamic_cast<ZelQueryParameterColour::ColourPropertyComponent&>(*second).GetColour(),
              juce::Colour(0, 255, 0));
}
} // namespace
