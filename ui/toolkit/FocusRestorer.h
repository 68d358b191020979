#pragma once
// Gives the keyboard focus back to the component that had it.

#include <juce_gui_basics/juce_gui_basics.h>

/** Records the component that has the keyboard focus at construction; on destruction, when that
    component still exists and no other modal component blocks it, it takes the focus again
    (whether it is showing is not tested). Message thread only; not copyable. */
class FocusRestorer
{
public:
    FocusRestorer();
    ~FocusRestorer();

    FocusRestorer(const FocusRestorer&) = delete;
    FocusRestorer& operator=(const FocusRestorer&) = delete;

private:
    juce::WeakReference<juce::Component> focused_;
};
