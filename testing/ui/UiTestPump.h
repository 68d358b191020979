#pragma once
// Runs JUCE's message loop from a test on the message thread.

#include <functional>

/** Dispatches messages for the time (milliseconds). */
void PumpMessages(int milliseconds);

/** Dispatches messages until the condition holds or the time (milliseconds) is up; returns the
    condition's last answer. Checks every few milliseconds, so tests wait no longer than needed. */
bool PumpUntil(const std::function<bool()>& condition, int timeoutMilliseconds);
