#pragma once
// The content palette's insertion-point bar: the current EI's name and previous/next buttons.

#include "ui/toolkit/detail/OrderedListeners.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ZelButtonIcon;

/**
    A label with the name of the current editorial item and two buttons that move the caret to the
    previous or next insertion point. The buttons start disabled; their clicks go to the listeners in
    registration order. Neither the bar nor its buttons take the keyboard focus. Message thread only.
*/
class ZelInsertionPointsMainComp : public juce::Component, public juce::Button::Listener
{
public:
    /** Implemented by the content palette. */
    class ZelInsertionPointsMainCompListener
    {
    public:
        virtual ~ZelInsertionPointsMainCompListener() = default;
        virtual void OnNextInsertionPoint() = 0;
        virtual void OnPreviousInsertionPoint() = 0;
    };

    ZelInsertionPointsMainComp();
    ~ZelInsertionPointsMainComp() override;

    /** Ignores null and a listener already added. Not owned. */
    void AddListener(ZelInsertionPointsMainCompListener* listener);
    /** Ignores a listener not added. */
    void RemoveListener(ZelInsertionPointsMainCompListener* listener);
    /** Shows the text; an empty text shows "EI none" (translated). No notification. */
    void SetEiName(const juce::String& name);
    void EnablePrevious(bool enabled);
    void EnableNext(bool enabled);

    juce::Label& GetEiLabel();
    ZelButtonIcon& GetPreviousButton();
    ZelButtonIcon& GetNextButton();

    void resized() override;
    void buttonClicked(juce::Button* button) override;

private:
    std::unique_ptr<juce::Label> eiLabel_;
    std::unique_ptr<ZelButtonIcon> previousButton_;
    std::unique_ptr<ZelButtonIcon> nextButton_;
    zel::toolkit::detail::OrderedListeners<ZelInsertionPointsMainCompListener> listeners_;

    JUCE_DECLARE_NON_COPYABLE(ZelInsertionPointsMainComp)
};
