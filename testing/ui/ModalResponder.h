#pragma once
// Answers real modal windows from a timer while a modal loop runs (tests under an X server).

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/**
    Runs its steps on the message thread, one per timer tick, each once the front modal component
    (ModalComponentManager::getModalComponent(0)) is showing. Made before the call that runs the
    modal loop, it answers from inside that loop. Keys are sent as real X key events (XTest) to
    the window that has the X input focus, so a key reaches a window only when it has the focus.
    Message thread only; not copyable.
*/
class ModalResponder : private juce::Timer
{
public:
    using Step = std::function<void(juce::Component& modal)>;

    explicit ModalResponder(std::vector<Step> steps);
    ~ModalResponder() override;

    ModalResponder(const ModalResponder&) = delete;
    ModalResponder& operator=(const ModalResponder&) = delete;

    /** How many steps have run. */
    int StepsDone() const;

    /** Clicks the button whose component name (or text) is the name. */
    static Step ClickButton(const juce::String& name);
    /** Presses and releases the key (an X keysym such as XK_Return, or a Latin-1 character). */
    static Step PressKey(unsigned long keysym);
    /** Types the characters (Latin-1 letters and digits). */
    static Step TypeText(const juce::String& text);
    /** The window's close button (DocumentWindow::closeButtonPressed). */
    static Step CloseWindow();

private:
    void timerCallback() override;

    std::vector<Step> steps_;
    std::size_t next_ = 0;
};
