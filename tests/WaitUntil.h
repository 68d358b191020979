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

// Runs `action`; whether it returned before the event deadline. For a call that only a fault makes
// wait (a stop with nothing to wait for, a wait a signal must end): a busy machine makes it late,
// never that late; what shows that the right thing ended the wait is counted apart (a journal line,
// a count, an answer).
template <typename Action>
bool ReturnsBeforeTheEventDeadline(Action action)
{
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::steady_clock::now() - start < kEventDeadline;
}
