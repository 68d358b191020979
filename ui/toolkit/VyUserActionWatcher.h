#pragma once
// Tells the error manager when the user acts in a window of the plug-in.

#include <juce_gui_basics/juce_gui_basics.h>

/**
    While it lives, every press of a pointer button in a window of the toolkit counts as an action of
    the user (ZelErrorManager::NoteUserAction), so that an error that comes again after it (a retry)
    is shown again. Made after the toolkit started, destroyed before it stops. Message thread only;
    not copyable.
*/
class VyUserActionWatcher final : private juce::MouseListener
{
public:
    VyUserActionWatcher();
    ~VyUserActionWatcher() override;

    VyUserActionWatcher(const VyUserActionWatcher&) = delete;
    VyUserActionWatcher& operator=(const VyUserActionWatcher&) = delete;

private:
    void mouseDown(const juce::MouseEvent& event) override;
};
