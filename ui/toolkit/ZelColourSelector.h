#pragma once
// A colour chooser panel with OK and Cancel, made to be shown in a call-out box.

#include <juce_gui_extra/juce_gui_extra.h>

#include <vector>

/**
    A juce::ColourSelector (no alpha slider) with OK ("btOk") and Cancel ("btCancel") buttons that
    report the outcome to listeners. The panel never closes itself: its owner (usually a
    juce::CallOutBox) does, typically from a listener. A listener may delete the panel while it is
    being told; the remaining listeners are then not called. Message thread only; not copyable.
*/
class ZelColourSelector : public juce::Component, public juce::Button::Listener
{
public:
    /** Told about OK (with the selector's colour) and Cancel, in the order the listeners were added. */
    class Listener
    {
    public:
        virtual void ColourSelected(juce::Colour colour) = 0;
        virtual void SelectionCancelled() = 0;
    };

    ZelColourSelector();
    ~ZelColourSelector() override;

    void SetColour(juce::Colour colour, juce::NotificationType notification);
    /** Ignores null and a listener already added. Not owned. */
    void AddListener(Listener* listener);

    juce::ColourSelector& GetSelector();
    juce::TextButton& GetOkButton();
    juce::TextButton& GetCancelButton();

    void resized() override;
    void buttonClicked(juce::Button* button) override;

private:
    juce::ColourSelector selector_;
    juce::TextButton okButton_;
    juce::TextButton cancelButton_;
    std::vector<Listener*> listeners_;

    JUCE_DECLARE_NON_COPYABLE(ZelColourSelector)
};
