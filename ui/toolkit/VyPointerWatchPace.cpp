#include "ui/toolkit/VyPointerWatchPace.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// The toolkit's pace while nothing moves (the period its desktop sets whenever a global mouse
// listener is added or removed), and the faster one it uses after a move it saw.
constexpr int kRestingMilliseconds = 100;
} // namespace

void VyPointerWatchPace::Rest()
{
    if (juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        return;
    // The desktop watches the pointer with a timer it inherits privately; a cast of the old kind
    // reaches an inaccessible base (the timer's own members are public).
    auto& watch = (juce::Timer&) juce::Desktop::getInstance();
    const int period = watch.getTimerInterval();
    if (period > 0 && period < kRestingMilliseconds)
        watch.startTimer(kRestingMilliseconds);
}
