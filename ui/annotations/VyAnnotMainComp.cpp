/*
 * Shows the values of one selected shape, or the defaults for new shapes when nothing is selected,
 * and reports the user's edits. SetShapes stores the selection, fills the controls and picks a
 * mode; SetMode enables the controls that suit it. An edit arrives through a JUCE callback and
 * goes to the listeners, and while the defaults are being edited it is also saved as the new
 * default. Nothing here writes to a shape: that is left to the listeners. Values filled in by the
 * code are set without notification, so that they do not count as edits.
 */
#include "ui/annotations/VyAnnotMainComp.h"

#include "common/VyTranslations.h"
#include "commonZi/Annotations/VyAnnotShape.h"
#include "ui/annotations/AsTextNote.h"
#include "ui/annotations/AnnotAuthor.h"
#include "ui/annotations/VyAnnotDefaultValues.h"
#include "ui/toolkit/VyColourSelectorDialog.h"
#include "ui/toolkit/VyMessageBoxes.h"
#include "ui/toolkit/VyPostInitManager.h"
#include "ui/toolkit/VyTranslatedText.h"

#include <algorithm>
#include <ctime>

namespace
{
void SetUpCaption(juce::Label& label, const char* name, const wchar_t* text)
{
    label.setName(name);
    label.setText(TranslatedText(text), juce::dontSendNotification);
    label.setJustificationType(juce::Justification::centredLeft);
    label.setBorderSize(juce::BorderSize<int>(0));
}

// Whole steps from 0 to the maximum, and the slider fits any value it is given to them: a line
// width of 1.5 shows as 2. The shape keeps its 1.5 until the user moves the slider.
void SetUpSlider(juce::Slider& slider, double maximum)
{
    slider.setSliderStyle(juce::Slider::IncDecButtons);
    slider.setTextBoxStyle(juce::Slider::TextBoxLeft, false, 50, 20);
    slider.setRange(0, maximum, 1);
}

// "%d/%m/%Y at %H:%M" in local time.
juce::String FormatTime(std::int64_t seconds)
{
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    // A time that cannot be converted gives an empty text, so the caption stands without a date.
    if (localtime_r(&time, &local) == nullptr)
        return {};
    // Time 0 in a UTC zone gives "01/01/1970 at 00:00", 19 characters, so 64 leaves ample room
    // even for longer years.
    char text[64] = {};
    std::strftime(text, sizeof text, "%d/%m/%Y at %H:%M", &local);
    return juce::String(text);
}

} // namespace

VyAnnotMainComp::VyAnnotMainCompListener::~VyAnnotMainCompListener() = default;
// Empty bodies, so that a listener overrides only the changes it cares about.
void VyAnnotMainComp::VyAnnotMainCompListener::TextChanged(const juce::String&) {}
void VyAnnotMainComp::VyAnnotMainCompListener::LineColourChanged(juce::Colour) {}
void VyAnnotMainComp::VyAnnotMainCompListener::BackgroundColourChanged(juce::Colour) {}
void VyAnnotMainComp::VyAnnotMainCompListener::TextColourChanged(juce::Colour) {}
void VyAnnotMainComp::VyAnnotMainCompListener::LineWidthChanged(double) {}
void VyAnnotMainComp::VyAnnotMainCompListener::TextSizeChanged(double) {}

VyAnnotMainComp::VyAnnotMainComp() : lineWidth_("width"), textSize_("text size")
{
    SetUpCaption(author_, "CreatedBy", L"Created by");
    SetUpCaption(creation_, "CreatedOn", L"Creation");
    SetUpCaption(modification_, "ModifiedOn", L"Modification");
    SetUpCaption(lineWidthCaption_, "LineWidth", L"Line width");
    SetUpCaption(lineColourCaption_, "Colour", L"Line color");
    SetUpCaption(backgroundCaption_, "Background", L"Background color");
    SetUpCaption(textColourCaption_, "Foreground", L"Text color");
    SetUpCaption(textSizeCaption_, "Text size", L"Text size");
    text_.setMultiLine(true, true);
    text_.setReturnKeyStartsNewLine(true);
    SetUpSlider(lineWidth_, 100);
    SetUpSlider(textSize_, 1000);
    for (juce::TextButton* button : {&lineColourButton_, &backgroundButton_, &textColourButton_})
    {
        button->setButtonText("...");
        button->addListener(this);
    }
    text_.addListener(this);
    lineWidth_.addListener(this);
    textSize_.addListener(this);
    for (juce::Component* child : std::initializer_list<juce::Component*>{
             &author_, &creation_, &modification_, &text_, &lineWidthCaption_, &lineWidth_,
             &lineColourCaption_, &lineColourSwatch_, &lineColourButton_, &backgroundCaption_,
             &backgroundSwatch_, &backgroundButton_, &textColourCaption_, &textColourSwatch_,
             &textColourButton_, &textSizeCaption_, &textSize_})
        addAndMakeVisible(child);
    // Passing false keeps the defaults unread for now: the first GetInstance call loads them from
    // the session's preferences, and that is left to PostInit.
    SetMode(0, false);
    UpdateInfo();
    // When the manager does not take the registration, PostInit is run at once instead. The result
    // is kept because the destructor must unregister only what was registered.
    registered_ = VyPostInitManager::GetInstance().Register(this);
    if (!registered_)
        PostInit();
}

VyAnnotMainComp::~VyAnnotMainComp()
{
    if (registered_)
        VyPostInitManager::GetInstance().Unregister(this);
}

void VyAnnotMainComp::PostInit()
{
    ShowDefaults();
}

void VyAnnotMainComp::ShowDefaults()
{
    const VyAnnotDefaultValues& defaults = VyAnnotDefaultValues::GetInstance();
    ShowColour(lineColourSwatch_, lineColour_, defaults.GetLineColourPacked());
    ShowColour(backgroundSwatch_, backgroundColour_, defaults.GetBackgroundColourPacked());
    ShowColour(textColourSwatch_, textColour_, defaults.GetTextColourPacked());
    // With a notification, sliderValueChanged would pass the shown value to the listeners and save
    // it as a default again.
    lineWidth_.setValue(defaults.GetLineWidth(), juce::dontSendNotification);
    textSize_.setValue(defaults.GetFontSize(), juce::dontSendNotification);
}

void VyAnnotMainComp::ShowColour(juce::Label& swatch, std::uint32_t& shown, std::uint32_t colour)
{
    // The packed colour is kept beside the swatch because the colour dialog opens with it.
    shown = colour;
    swatch.setColour(juce::Label::backgroundColourId, juce::Colour(colour));
    swatch.repaint();
}

// Mode 0 is no selection, 1 a text note, 2 a single shape of another kind, 3 several shapes and 4
// a single shape that may not be modified. Modes 0 and 1 enable the sliders and colour buttons,
// mode 2 only those for the line, and modes 3 and 4 none. The text can be typed into in mode 1
// alone.
void VyAnnotMainComp::SetMode(int mode, bool showDefaults)
{
    mode_ = mode;
    const bool noteControls = mode == 0 || mode == 1;
    const bool lineControls = mode <= 2;
    text_.setReadOnly(mode != 1);
    // Mode 1 is left out because SetShapes fills in the text itself, and mode 4 because a note
    // that may not be modified should still be readable. The false keeps the clearing from being
    // reported as an edit.
    if (mode == 0 || mode == 2)
        text_.setText({}, false);
    textSize_.setEnabled(noteControls);
    backgroundButton_.setEnabled(noteControls);
    textColourButton_.setEnabled(noteControls);
    lineColourButton_.setEnabled(lineControls);
    lineWidth_.setEnabled(lineControls);
    if (mode == 0)
    {
        editingDefaults_ = true;
        if (showDefaults)
            ShowDefaults();
    }
    else if (mode == 1 || mode == 2)
    {
        // Modes 3 and 4 leave the flag as it was; the sliders and buttons whose handlers read it
        // are disabled then.
        editingDefaults_ = false;
    }
}

void VyAnnotMainComp::SetShapes(const std::vector<VyAnnotShape*>& shapes, bool focus)
{
    // Only the pointers are copied, and UpdateInfo follows them. The shapes must therefore outlive
    // their stay here, until another call replaces the list.
    shapes_ = shapes;
    if (shapes_.empty())
        SetMode(0);
    else if (shapes_.size() > 1)
        SetMode(3);
    else
    {
        VyAnnotShape* shape = shapes_.front();
        ShowColour(lineColourSwatch_, lineColour_, VyAnnotDefaultValues::Pack(shape->GetColour()));
        lineWidth_.setValue(shape->GetLineWidth(), juce::dontSendNotification);
        if (VyAnnotTextShape* note = AsTextNote(shape))
        {
            SetMode(1);
            text_.setText(juce::String(note->GetText().c_str()), false);
            textSize_.setValue(note->GetFontSize(), juce::dontSendNotification);
            ShowColour(backgroundSwatch_, backgroundColour_, VyAnnotDefaultValues::Pack(note->GetBackgroundColour()));
            ShowColour(textColourSwatch_, textColour_, VyAnnotDefaultValues::Pack(note->GetTextColour()));
        }
        else
        {
            SetMode(2);
        }
        // Runs after mode 1 or 2 has been set and the values filled in, so mode 4 only locks the
        // controls and what they show remains. A locked shape does not take the keyboard focus
        // either.
        if (!CanModify(*shape))
            SetMode(4);
        else if (focus && text_.isShowing())
            text_.grabKeyboardFocus();
    }
    UpdateInfo();
}

void VyAnnotMainComp::UpdateInfo()
{
    if (shapes_.size() == 1)
    {
        const VyAnnotShape& shape = *shapes_.front();
        author_.setText(TranslatedText(L"Created by") + ": " + juce::String(shape.GetAuthorName().c_str()),
                        juce::dontSendNotification);
        creation_.setText(TranslatedText(L"Creation") + ": " + FormatTime(shape.GetCreated()),
                          juce::dontSendNotification);
        modification_.setText(TranslatedText(L"Modification") + ": " + FormatTime(shape.GetModified()),
                              juce::dontSendNotification);
        return;
    }
    author_.setText(TranslatedText(L"Created by") + ":", juce::dontSendNotification);
    creation_.setText(TranslatedText(L"Creation") + ":", juce::dontSendNotification);
    modification_.setText(TranslatedText(L"Modification") + ":", juce::dontSendNotification);
}

void VyAnnotMainComp::AddListener(VyAnnotMainCompListener* listener)
{
    // Adding a listener twice has no effect, so it hears of each change once.
    if (listener != nullptr && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

template <class Call>
void VyAnnotMainComp::Notify(Call call)
{
    // A listener may end the panel: the copy and the checker keep the loop off freed members.
    const std::vector<VyAnnotMainCompListener*> listeners = listeners_;
    // The checker turns true once this component has been deleted, and it is asked before each
    // call because any listener may have caused that.
    const juce::Component::BailOutChecker checker(this);
    for (VyAnnotMainCompListener* listener : listeners)
    {
        if (checker.shouldBailOut())
            return;
        call(*listener);
    }
}

bool VyAnnotMainComp::SelectColour(std::uint32_t shown, std::uint32_t& chosen)
{
    VyColourSelectorDialog dialog{juce::Colour(shown)};
    dialog.setSize(300, 400);
    // The dialog ends with 0 when confirmed; cancelling and closing give 1.
    if (RunModalDialog(dialog, Translate(L"Select color"), false) != 0)
        return false;
    // Written only after confirmation; on cancel the caller's value stays as it was.
    chosen = dialog.GetColour().getARGB();
    return true;
}

void VyAnnotMainComp::buttonClicked(juce::Button* button)
{
    // Each row ties a button to its swatch, its stored colour, its listener call and its default
    // setter, so the three buttons share one path. Another colour needs a row here and a listener
    // registration in the constructor.
    struct ColourControl
    {
        juce::Button* button;
        juce::Label* swatch;
        std::uint32_t* shown;
        void (VyAnnotMainCompListener::*notify)(juce::Colour);
        // The setters are overloaded; this pointer type selects the one taking a packed colour.
        void (VyAnnotDefaultValues::*setDefault)(std::uint32_t, bool);
    };
    const ColourControl controls[] = {
        {&lineColourButton_, &lineColourSwatch_, &lineColour_, &VyAnnotMainCompListener::LineColourChanged,
         &VyAnnotDefaultValues::SetLineColour},
        {&backgroundButton_, &backgroundSwatch_, &backgroundColour_,
         &VyAnnotMainCompListener::BackgroundColourChanged, &VyAnnotDefaultValues::SetBackgroundColour},
        {&textColourButton_, &textColourSwatch_, &textColour_, &VyAnnotMainCompListener::TextColourChanged,
         &VyAnnotDefaultValues::SetTextColour},
    };
    for (const ColourControl& control : controls)
    {
        if (control.button != button)
            continue;
        std::uint32_t chosen = 0;
        if (!SelectColour(*control.shown, chosen))
            return;
        ShowColour(*control.swatch, *control.shown, chosen);
        // Read before the listeners run, since one of them may end the panel or select something
        // else, which changes the flag. After Notify only locals and the shared defaults are used,
        // never a member.
        const bool editingDefaults = editingDefaults_;
        Notify([&](VyAnnotMainCompListener& listener) { (listener.*control.notify)(juce::Colour(chosen)); });
        if (editingDefaults)
            (VyAnnotDefaultValues::GetInstance().*control.setDefault)(chosen, true);
        return;
    }
}

void VyAnnotMainComp::textEditorTextChanged(juce::TextEditor& editor)
{
    // Text goes to the listeners alone, as the defaults hold none.
    const juce::String text = editor.getText();
    Notify([&](VyAnnotMainCompListener& listener) { listener.TextChanged(text); });
}

void VyAnnotMainComp::sliderValueChanged(juce::Slider* slider)
{
    // Both values are taken before Notify for the same reason as in buttonClicked: the slider may
    // be gone when it returns.
    const double value = slider->getValue();
    const bool editingDefaults = editingDefaults_;
    if (slider == &lineWidth_)
    {
        Notify([&](VyAnnotMainCompListener& listener) { listener.LineWidthChanged(value); });
        if (editingDefaults)
            VyAnnotDefaultValues::GetInstance().SetLineWidth(value, true);
    }
    else if (slider == &textSize_)
    {
        Notify([&](VyAnnotMainCompListener& listener) { listener.TextSizeChanged(value); });
        if (editingDefaults)
            VyAnnotDefaultValues::GetInstance().SetFontSize(value, true);
    }
}

void VyAnnotMainComp::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    author_.setBounds(10, 10, w - 20, 15);
    creation_.setBounds(10, 25, w - 20, 15);
    modification_.setBounds(10, 40, w - 20, 15);
    // The text box takes the height left between the information lines and the two control rows,
    // which are placed from the bottom. At height 400 it runs from 60 to 290, and the first
    // captions start at 300.
    text_.setBounds(10, 60, w - 20, h - 170);
    lineWidthCaption_.setBounds(10, h - 100, 120, 15);
    lineWidth_.setBounds(10, h - 80, 100, 20);
    lineColourCaption_.setBounds(140, h - 100, 120, 15);
    lineColourSwatch_.setBounds(140, h - 80, 20, 20);
    lineColourButton_.setBounds(165, h - 80, 50, 20);
    // The third column keeps the left margin of 10 on the right as well: at the narrowest width
    // (390) it moves left so that its caption ends 10 before the edge instead of at it.
    const int third = std::max(230, std::min(270, w - 10 - 120));
    // The column never starts left of 230, clear of the colour buttons that end at 215. Below a
    // width of 370 the caption shrinks instead: at 300 it is 60 wide and ends at 290. The outer
    // maximum stops the width from going negative when the panel is narrower than 240.
    backgroundCaption_.setBounds(third, h - 100, std::max(0, std::min(120, w - 10 - third)), 15);
    backgroundSwatch_.setBounds(third, h - 80, 20, 20);
    backgroundButton_.setBounds(third + 25, h - 80, 50, 20);
    textSizeCaption_.setBounds(10, h - 50, 120, 15);
    textSize_.setBounds(10, h - 30, 100, 20);
    textColourCaption_.setBounds(140, h - 50, 120, 15);
    textColourSwatch_.setBounds(140, h - 30, 20, 20);
    textColourButton_.setBounds(165, h - 30, 50, 20);
}
