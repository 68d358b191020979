/*
 * Each cell maps a row's numeric choice to one of three toggles and back. ShowChoice lights a
 * toggle from a given value without notifying anyone, while buttonClicked passes a user's click to
 * the dialog through SetChoice; both look the toggle up with GetToggle. SetRowAndColumn must run
 * first, and again on reuse, because a click changes whichever row was stored last.
 */
#include "ui/dam/ToggleButtonGroupComp.h"

#include "ui/dam/InsertImagesDialogComp.h"
#include "ui/toolkit/VyTranslatedText.h"

namespace
{

// JUCE applies a radio group only among children of one parent, so every cell can share this id
// without affecting other rows.
constexpr int kChoiceRadioGroup = 1234;

} // namespace

ToggleButtonGroupComp::ToggleButtonGroupComp(InsertImagesDialogComp& dialog)
    : dialog_(dialog),
      insertToggle_(TranslatedText(L"Insert")),
      ignoreToggle_(TranslatedText(L"Ignore")),
      nothingToggle_(TranslatedText(L"Nothing"))
{
    addAndMakeVisible(frame_);
    frame_.setBounds(0, 0, 100, 70);
    const std::pair<juce::ToggleButton*, int> toggles[] = {{&insertToggle_, 8}, {&ignoreToggle_, 28}, {&nothingToggle_, 48}};
    for (const auto& [toggle, top] : toggles) {
        toggle->setRadioGroupId(kChoiceRadioGroup, juce::dontSendNotification);
        toggle->setBounds(5, top, 90, 22);
        toggle->addListener(this);
        addAndMakeVisible(toggle);
    }
    nothingToggle_.setToggleState(true, juce::dontSendNotification);
    // Presses on the children reach mouseDown too.
    for (juce::Component* child : getChildren())
        child->addMouseListener(this, false);
}

ToggleButtonGroupComp::~ToggleButtonGroupComp()
{
    for (juce::Component* child : getChildren())
        child->removeMouseListener(this);
    for (juce::ToggleButton* toggle : {&insertToggle_, &ignoreToggle_, &nothingToggle_})
        toggle->removeListener(this);
}

void ToggleButtonGroupComp::SetRowAndColumn(int row, int column)
{
    row_ = row;
    column_ = column;
}

void ToggleButtonGroupComp::ShowChoice(int choice)
{
    // Turning one toggle on is enough, since the radio group turns the others off.
    juce::ToggleButton* toggle = GetToggle(choice);
    (toggle != nullptr ? toggle : &nothingToggle_)->setToggleState(true, juce::dontSendNotification);
}

juce::ToggleButton* ToggleButtonGroupComp::GetToggle(int choice)
{
    switch (choice) {
    case 1:
        return &insertToggle_;
    case -1:
        return &ignoreToggle_;
    case 0:
        return &nothingToggle_;
    default:
        return nullptr;
    }
}

void ToggleButtonGroupComp::buttonClicked(juce::Button* button)
{
    // Turning the other toggles of the group off reports them too: only the one turned on counts.
    if (button == nullptr || !button->getToggleState())
        return;
    // With row_ 4 and Ignore turned on, only GetToggle(-1) matches, so the dialog receives
    // SetChoice(4, -1).
    for (const int choice : {1, -1, 0})
        if (button == GetToggle(choice))
            dialog_.SetChoice(row_, choice);
}

void ToggleButtonGroupComp::mouseDown(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        dialog_.BatchChoice();
}
