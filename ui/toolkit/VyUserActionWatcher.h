#pragma once
// Tells the error manager when the user acts in a window of the plug-in.

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>

/**
    While it is armed, every press of a pointer button in a window of the toolkit counts as an action
    of the user (ZelErrorManager::NoteUserAction), so that an error that comes again after it (a
    retry) is shown again. Armed only for the while that such a press matters (`Arm`): the toolkit
    watches the pointer of a global listener ten times a second, which an idle host should not pay
    for. Made after the toolkit started, destroyed before it stops. Message thread only; not copyable.
*/
class VyUserActionWatcher final : private juce::MouseListener, private juce::Timer
{
public:
    VyUserActionWatcher();
    ~VyUserActionWatcher() override;

    VyUserActionWatcher(const VyUserActionWatcher&) = delete;
    VyUserActionWatcher& operator=(const VyUserActionWatcher&) = delete;

    /** Watches the presses for `span` from now, or until the first one; nothing when no watcher lives. */
    static void Arm(std::chrono::milliseconds span);

private:
    void mouseDown(const juce::MouseEvent& event) override;
    void timerCallback() override;
    void Disarm();

    bool armed_ = false;
};
