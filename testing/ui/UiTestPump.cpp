/*
 * Runs JUCE's dispatch loop in short slices, so that a test can wait for asynchronous work.
 */
#include "testing/ui/UiTestPump.h"

#include <juce_events/juce_events.h>

void PumpMessages(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

bool PumpUntil(const std::function<bool()>& condition, int timeoutMilliseconds)
{
    const juce::uint32 end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMilliseconds);
    while (!condition())
    {
        // Asked once more at the deadline, because the last slice may have met the condition.
        if (juce::Time::getMillisecondCounter() >= end)
            return condition();
        PumpMessages(5);
    }
    return true;
}
