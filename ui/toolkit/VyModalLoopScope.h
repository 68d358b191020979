#pragma once
// Keeps the host's work going while the toolkit holds the main thread in a modal loop.

#include <juce_gui_basics/juce_gui_basics.h>

/**
    While at least one scope lives, a toolkit timer calls the host's nested dispatch every few
    milliseconds (hs::DispatchFromToolkit): the host's idle tasks, commands and engine keep running
    under a modal dialog, a synchronous menu or a file chooser, and a stop signal is seen there.
    Without a scope no timer runs, so an idle application does not wake. Scopes nest. Message
    thread only; not copyable.
*/
class VyModalLoopScope
{
public:
    VyModalLoopScope();
    ~VyModalLoopScope();
    VyModalLoopScope(const VyModalLoopScope&) = delete;
    VyModalLoopScope& operator=(const VyModalLoopScope&) = delete;

    /** True while a scope lives. */
    static bool IsActive();
};

/** Ends every modal loop of the toolkit as cancelled (result 0: no button, nothing chosen): the
    host has been told to stop. Message thread only. */
void EndAllModalLoops();

/** Waits until the modal state the component has entered ends, and returns its result: in the
    host's nested loop, which sleeps on the toolkit's descriptors as the host's main loop does (a
    dialog waiting for the user costs nothing), when the host can wait so; else in the toolkit's own
    modal loop, with a scope. 0 when the host's stop ended the wait. Message thread only. */
int WaitForModalState(juce::Component& component);

/** Shows the menu and waits for its choice as WaitForModalState waits: the item's id, 0 for none. */
int ShowMenuAndWait(const juce::PopupMenu& menu);
