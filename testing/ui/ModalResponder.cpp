#include "testing/ui/ModalResponder.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace
{
constexpr int kTickMilliseconds = 10;

juce::Button* FindButtonIn(juce::Component& parent, const juce::String& name)
{
    for (juce::Component* child : parent.getChildren())
    {
        if (auto* button = dynamic_cast<juce::Button*>(child))
            if (button->getName() == name || button->getButtonText() == name)
                return button;
        if (juce::Button* inner = FindButtonIn(*child, name))
            return inner;
    }
    return nullptr;
}

// One connection of its own for the fake key events; the server sends them to the focus window.
Display* TestDisplay()
{
    static Display* display = XOpenDisplay(nullptr);
    return display;
}

void SendKey(unsigned long keysym)
{
    Display* display = TestDisplay();
    if (display == nullptr)
    {
        ADD_FAILURE() << "no X display for key events";
        return;
    }
    const KeyCode code = XKeysymToKeycode(display, keysym);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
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
    if (modal == nullptr || !modal->isShowing())
        return;
    steps_[next_++](*modal);
}

ModalResponder::Step ModalResponder::ClickButton(const juce::String& name)
{
    return [name](juce::Component& modal) {
        if (juce::Button* button = FindButtonIn(modal, name))
            button->triggerClick();
        else
            ADD_FAILURE() << "no button " << name;
    };
}

ModalResponder::Step ModalResponder::PressKey(unsigned long keysym)
{
    return [keysym](juce::Component&) { SendKey(keysym); };
}

ModalResponder::Step ModalResponder::TypeText(const juce::String& text)
{
    return [text](juce::Component&) {
        for (juce::juce_wchar c : text)
            SendKey(static_cast<unsigned long>(c));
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
