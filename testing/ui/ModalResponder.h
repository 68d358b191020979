#pragma once
// Answers real modal windows from a timer while a modal loop runs (tests under an X server).

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/**
    Runs its steps on the message thread, one per timer tick, each once the front modal component
    (ModalComponentManager::getModalComponent(0)) is showing. Made before the call that runs the
    modal loop, it answers from inside that loop. Keys go through the window of the component that
    has the keyboard focus, to that component and up its parents, as the window hands on a key of
    the system. Message thread only; not copyable.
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
    /** Presses the key. */
    static Step PressKey(const juce::KeyPress& key);
    /** Types the characters. */
    static Step TypeText(const juce::String& text);
    /** The window's close button (DocumentWindow::closeButtonPressed). */
    static Step CloseWindow();

private:
    void timerCallback() override;

    std::vector<Step> steps_;
    std::size_t next_ = 0;
};
