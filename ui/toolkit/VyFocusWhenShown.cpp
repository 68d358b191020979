#include "ui/toolkit/VyFocusWhenShown.h"

#include "host/native/NativeWindows.h"

namespace
{
constexpr int kIntervalMilliseconds = 20;
// Asked for two seconds at most: a window that the window system never shows is left alone.
constexpr int kMaxTicks = 100;
} // namespace

VyFocusWhenShown::VyFocusWhenShown(juce::Component& window, juce::Component* target)
    : window_(&window), target_(target)
{
    PassReturnAndEscapeOn(window);
    startTimer(kIntervalMilliseconds);
}

VyFocusWhenShown::~VyFocusWhenShown()
{
    stopTimer();
}

void VyFocusWhenShown::PassReturnAndEscapeOn(juce::Component& component)
{
    if (auto* field = dynamic_cast<juce::TextEditor*>(&component); field != nullptr && !field->isMultiLine())
        field->setEscapeAndReturnKeysConsumed(false);
    for (juce::Component* child : component.getChildren())
        PassReturnAndEscapeOn(*child);
}

void VyFocusWhenShown::timerCallback()
{
    if (window_ == nullptr || ++ticks_ > kMaxTicks)
    {
        stopTimer();
        return;
    }
    juce::ComponentPeer* peer = window_->getPeer();
    if (peer == nullptr || !window_->isShowing())
        return;
    if (!peer->isFocused())
    {
        // The toolkit asks with the time of the user's last action, which the X server refuses once
        // another window took the focus later; the host then gives it as it gives its own windows.
        if (askedToolkit_)
            hs::NativeFocus(static_cast<hs::uint64>(reinterpret_cast<juce::pointer_sized_uint>(peer->getNativeHandle())));
        else
            peer->grabFocus();
        askedToolkit_ = !askedToolkit_;
        return;
    }
    juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused != nullptr && window_->isParentOf(focused))
    {
        stopTimer();
        return;
    }
    if (target_ != nullptr && target_->isShowing())
        target_->grabKeyboardFocus();
    else
        window_->grabKeyboardFocus();
}
