#pragma once
// The guard around the entry points the host calls on the annotation tools.

#include "common/VyLogger.h"

#include <exception>
#include <string>

/** Runs the action; an exception is logged at ERROR with the place and the neutral value answered. */
template <class Result, class Action>
Result AnnotGuarded(const char* where, Result neutral, Action&& action) noexcept
{
    try
    {
        return action();
    }
    catch (const std::exception& error)
    {
        VyLogger::LogErrorString(std::string(where) + " failed: {}", error.what());
    }
    catch (...)
    {
        VyLogger::LogErrorString(std::string(where) + " failed: {}", "unknown exception");
    }
    return neutral;
}

/** As AnnotGuarded, for an action without a result. */
template <class Action>
void AnnotGuardedCall(const char* where, Action&& action) noexcept
{
    AnnotGuarded(where, 0, [&action] {
        action();
        return 0;
    });
}
