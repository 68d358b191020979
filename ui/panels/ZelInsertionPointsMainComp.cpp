/*
 * Shows the name of an EI beside a previous and a next button and passes clicks on to the
 * registered listeners. It holds no insertion points and does not move between them itself: its
 * owner reacts to the listener calls and sets the name and the button states through the setters.
 */
#include "ui/panels/ZelInsertionPointsMainComp.h"

#include "common/VyTranslations.h"
#include "ui/toolkit/ZelButtonIcon.h"

namespace
{
constexpr int kInsPointPreviousIcon = 9;
constexpr int kInsPointNextIcon = 7;

// The button starts disabled, so it gives no clicks until EnablePrevious or EnableNext switches it
// on. It neither wants nor grabs the keyboard focus, so a click does not take the focus away from
// where the user is typing.
std::unique_ptr<ZelButtonIcon> MakeInsPointButton(int icon, const juce::String& name)
{
    auto button = std::make_unique<ZelButtonIcon>(icon, name);
    button->setEnabled(false);
    button->setMouseClickGrabsKeyboardFocus(false);
    button->setWantsKeyboardFocus(false);
    return button;
}
} // namespace

ZelInsertionPointsMainComp::ZelInsertionPointsMainComp()
{
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);

    eiLabel_ = std::make_unique<juce::Label>("type");
    eiLabel_->setJustificationType(juce::Justification::left);
    eiLabel_->setBorderSize(juce::BorderSize<int>(0));
    eiLabel_->setEditable(false, false, false);
    addAndMakeVisible(*eiLabel_);

    previousButton_ = MakeInsPointButton(kInsPointPreviousIcon, "Previous");
    previousButton_->addListener(this);
    addAndMakeVisible(*previousButton_);

    nextButton_ = MakeInsPointButton(kInsPointNextIcon, "Next");
    nextButton_->addListener(this);
    addAndMakeVisible(*nextButton_);
}

ZelInsertionPointsMainComp::~ZelInsertionPointsMainComp()
{
    nextButton_.reset();
    previousButton_.reset();
    eiLabel_.reset();
}

void ZelInsertionPointsMainComp::AddListener(ZelInsertionPointsMainCompListener* listener)
{
    listeners_.Add(listener);
}

void ZelInsertionPointsMainComp::RemoveListener(ZelInsertionPointsMainCompListener* listener)
{
    listeners_.Remove(listener);
}

// An empty name is replaced by the translated "EI none", so the label is not left blank.
void ZelInsertionPointsMainComp::SetEiName(const juce::String& name)
{
    const juce::String shown = name.isEmpty() ? juce::String(Translate(L"EI none").c_str()) : name;
    eiLabel_->setText(shown, juce::dontSendNotification);
}

void ZelInsertionPointsMainComp::EnablePrevious(bool enabled)
{
    previousButton_->setEnabled(enabled);
}

void ZelInsertionPointsMainComp::EnableNext(bool enabled)
{
    nextButton_->setEnabled(enabled);
}

juce::Label& ZelInsertionPointsMainComp::GetEiLabel()
{
    return *eiLabel_;
}

ZelButtonIcon& ZelInsertionPointsMainComp::GetPreviousButton()
{
    return *previousButton_;
}

ZelButtonIcon& ZelInsertionPointsMainComp::GetNextButton()
{
    return *nextButton_;
}

// The buttons have fixed places and only the label follows the width. At a width of 200 it is 135
// wide, from 60 to 195, which leaves 5 at the right edge.
void ZelInsertionPointsMainComp::resized()
{
    previousButton_->setBounds(10, 15, 16, 16);
    nextButton_->setBounds(35, 15, 16, 16);
    eiLabel_->setBounds(60, 15, getWidth() - 65, 20);
}

// The sender is recognised by its address, and a button that is neither of the two is ignored.
void ZelInsertionPointsMainComp::buttonClicked(juce::Button* button)
{
    if (button == previousButton_.get())
        listeners_.Call([](ZelInsertionPointsMainCompListener& listener) { listener.OnPreviousInsertionPoint(); });
    else if (button == nextButton_.get())
        listeners_.Call([](ZelInsertionPointsMainCompListener& listener) { listener.OnNextInsertionPoint(); });
}
