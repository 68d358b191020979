/*
 * Drives modal windows from a timer, so that a test can answer a call that blocks in a modal loop.
 * The static functions build steps that hold their own copy of the name, key or text. The
 * constructor takes the list and starts the timer, and each tick hands the front modal component
 * to at most one step.
 */
#include "testing/ui/ModalResponder.h"

#include "testing/ui/ButtonSearch.h"

#include <gtest/gtest.h>

namespace
{
constexpr int kTickMilliseconds = 10;

// Hands the key to the window of the focused component (or of the modal component when nothing has
// the focus), as the window would hand on a key event of the system.
void SendKey(juce::Component& modal, const juce::KeyPress& key)
{
    juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    juce::ComponentPeer* peer = focused != nullptr ? focused->getPeer() : modal.getPeer();
    if (peer == nullptr)
    {
        ADD_FAILURE() << "no window for the key " << key.getTextDescription();
        return;
    }
    peer->handleKeyPress(key);
}
} // namespace

ModalResponder::ModalResponder(std::vector<Step> steps) : steps_(std::move(steps))
{
    startTimer(kTickMilliseconds);
}

ModalResponder::~ModalResponder()
{
    stopTimer();
}

int ModalResponder::StepsDone() const
{
    return static_cast<int>(next_);
}

void ModalResponder::timerCallback()
{
    if (next_ >= steps_.size())
    {
        stopTimer();
        return;
    }
    juce::Component* modal = juce::ModalComponentManager::getInstance()->getModalComponent(0);
    // This tick does not use up the step, which is tried again at the next one.
    if (modal == nullptr || !modal->isShowing())
        return;
    // next_ moves on before the step runs, so if the step opens another modal loop, ticks inside
    // it continue with the following step.
    steps_[next_++](*modal);
}

ModalResponder::Step ModalResponder::ClickButton(const juce::String& name)
{
    return [name](juce::Component& modal) {
        // triggerClick posts the click, so the step returns before the button's listeners hear of
        // it.
        if (juce::Button* button = FindButton(modal, name))
            button->triggerClick();
        else
            ADD_FAILURE() << "no button " << name;
    };
}

ModalResponder::Step ModalResponder::PressKey(const juce::KeyPress& key)
{
    return [key](juce::Component& modal) { SendKey(modal, key); };
}

ModalResponder::Step ModalResponder::TypeText(const juce::String& text)
{
    return [text](juce::Component& modal) {
        // SendKey looks up the focus afresh for each character, so text follows a focus change.
        for (juce::juce_wchar c : text)
            SendKey(modal, juce::KeyPress(static_cast<int>(c), juce::ModifierKeys(), c));
    };
}

ModalResponder::Step ModalResponder::CloseWindow()
{
    return [](juce::Component& modal) {
        if (auto* window = dynamic_cast<juce::DocumentWindow*>(&modal))
            window->closeButtonPressed();
        else
            ADD_FAILURE() << "the modal component is not a window";
    };
}
