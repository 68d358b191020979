#pragma once
// Gives a modal window the keyboard focus once the window system shows it.

#include <juce_gui_basics/juce_gui_basics.h>

/**
    A window entered into the modal state asks for the keyboard focus before the window system has
    mapped it, and the request is lost: the keys still go to the window that had the focus. While
    one of these lives, it asks again every few milliseconds, once the window shows (in turn the
    toolkit and the host, hs::NativeFocus), until the window's peer holds the focus and a component inside it has the keyboard focus (the target, or
    the window's first component that wants it), then stops. It also makes the single-line text
    fields of the window pass Return and Escape on, so that the default button and the cancel key
    answer them. Lives on the stack of the modal run; message thread only; not copyable.
*/
class VyFocusWhenShown final : private juce::Timer
{
public:
    VyFocusWhenShown(juce::Component& window, juce::Component* target);
    ~VyFocusWhenShown() override;

    VyFocusWhenShown(const VyFocusWhenShown&) = delete;
    VyFocusWhenShown& operator=(const VyFocusWhenShown&) = delete;

    /** Makes every single-line text field inside the component pass Return and Escape on. */
    static void PassReturnAndEscapeOn(juce::Component& component);

private:
    void timerCallback() override;

    juce::Component::SafePointer<juce::Component> window_;
    juce::Component::SafePointer<juce::Component> target_;
    int ticks_ = 0;
    bool askedToolkit_ = false;
};
