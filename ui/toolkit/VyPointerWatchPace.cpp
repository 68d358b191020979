#include "ui/toolkit/VyPointerWatchPace.h"

#include <juce_gui_basics/juce_gui_basics.h>

void VyPointerWatchPace::Rest()
{
    if (juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        return;
    // The desktop watches the pointer with a timer it inherits privately; a cast of the old kind
    // reaches an inaccessible base (the timer's own members are public).
    auto& watch = (juce::Timer&) juce::Desktop::getInstance();
    if (watch.isTimerRunning())
        watch.stopTimer();
}
