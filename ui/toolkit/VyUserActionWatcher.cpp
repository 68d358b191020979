/*
 * Keeps a global mouse listener registered for a limited span: Arm adds it and starts the timer,
 * and the first press or the timer's tick takes it off through Disarm.
 */
#include "ui/toolkit/VyUserActionWatcher.h"

#include "ui/toolkit/ZelErrorManager.h"

#include <algorithm>

namespace
{
VyUserActionWatcher*& Current()
{
    static VyUserActionWatcher* current = nullptr;
    return current;
}
} // namespace

VyUserActionWatcher::VyUserActionWatcher()
{
    Current() = this;
}

VyUserActionWatcher::~VyUserActionWatcher()
{
    Disarm();
    if (Current() == this)
        Current() = nullptr;
}

void VyUserActionWatcher::Arm(std::chrono::milliseconds span)
{
    VyUserActionWatcher* watcher = Current();
    if (watcher == nullptr)
        return;
    // Arming again only restarts the span, so the listener is added once for the one removal in
    // Disarm.
    if (!watcher->armed_)
        juce::Desktop::getInstance().addGlobalMouseListener(watcher);
    watcher->armed_ = true;
    // A span of zero or less becomes 1 ms.
    watcher->startTimer(static_cast<int>(std::max<std::chrono::milliseconds::rep>(span.count(), 1)));
}

void VyUserActionWatcher::mouseDown(const juce::MouseEvent&)
{
    ZelErrorManager::NoteUserAction();
    Disarm();
}

void VyUserActionWatcher::timerCallback()
{
    Disarm();
}

void VyUserActionWatcher::Disarm()
{
    stopTimer();
    if (!armed_)
        return;
    armed_ = false;
    juce::Desktop::getInstance().removeGlobalMouseListener(this);
}
