#pragma once
// Waiting in tests for what another thread or process does.

#include <chrono>
#include <thread>

// How long a test waits for the event that proves what it checks (a journal line, a socket's state, a
// window's paint) before it calls the event missing. The machine may have two cores, both busy with
// other work: a process can start seconds late. A passing test never waits this out.
inline constexpr std::chrono::seconds kEventDeadline{120};

// Polls `done` until it holds; false when `timeout` passed first.
template <typename Condition>
bool WaitUntil(Condition done, std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
