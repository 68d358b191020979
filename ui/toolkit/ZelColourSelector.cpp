/*
 * Joins a colour chooser to two buttons and turns a click on either into one call for each
 * listener. The constructor subscribes the panel to both buttons, so their clicks arrive in
 * buttonClicked. The chosen colour lives in the selector alone: SetColour writes it there and a
 * click reads it back.
 */
#include "ui/toolkit/ZelColourSelector.h"

#include "common/VyTranslations.h"

#include <algorithm>

ZelColourSelector::ZelColourSelector()
    : selector_(juce::ColourSelector::showColourAtTop | juce::ColourSelector::showSliders |
                    juce::ColourSelector::showColourspace,
                4, 7),
      okButton_("btOk"), cancelButton_("btCancel")
{
    // The name given at construction is also the first caption, so the caption is replaced here
    // while the component name stays "btOk".
    okButton_.setButtonText(juce::String(Translate(L"Ok").c_str()));
    cancelButton_.setButtonText(juce::String(Translate(L"Cancel").c_str()));
    addAndMakeVisible(selector_);
    addAndMakeVisible(okButton_);
    addAndMakeVisible(cancelButton_);
    okButton_.addListener(this);
    cancelButton_.addListener(this);
}

ZelColourSelector::~ZelColourSelector() = default;

void ZelColourSelector::SetColour(juce::Colour colour, juce::NotificationType notification)
{
    selector_.setCurrentColour(colour, notification);
}

void ZelColourSelector::AddListener(Listener* listener)
{
    if (listener != nullptr && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

juce::ColourSelector& ZelColourSelector::GetSelector()
{
    return selector_;
}

juce::TextButton& ZelColourSelector::GetOkButton()
{
    return okButton_;
}

juce::TextButton& ZelColourSelector::GetCancelButton()
{
    return cancelButton_;
}

void ZelColourSelector::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // The buttons keep to the bottom right corner. In a panel of 300 x 400 the selector is 364
    // high, OK starts at (60, 370) and Cancel at (180, 370), 6 clear of the bottom edge.
    selector_.setBounds(0, 0, w, h - 36);
    okButton_.setBounds(w - 240, h - 30, 100, 24);
    cancelButton_.setBounds(w - 120, h - 30, 100, 24);
}

void ZelColourSelector::buttonClicked(juce::Button* button)
{
    const bool ok = button == &okButton_;
    if (!ok && button != &cancelButton_)
        return;
    // Read once before the loop, so every listener gets the same colour even if one of them
    // changes the selector.
    const juce::Colour colour = selector_.getCurrentColour();
    // A listener may delete this panel (closing the call-out that owns it): the copy and the checker
    // keep the loop off the freed members.
    const std::vector<Listener*> listeners = listeners_;
    const juce::Component::BailOutChecker checker(this);
    for (Listener* listener : listeners)
    {
        if (checker.shouldBailOut())
            return;
        if (ok)
            listener->ColourSelected(colour);
        else
            listener->SelectionCancelled();
    }
}
