#pragma once
// The catch-all at the model plug-in's host entry points: no exception goes back into the host.


/** Logs the exception being handled as one ERROR line "<operation> failed: <what>"; never throws.
    Call it only inside a catch block. */
void LogEscapedException(const char* operation) noexcept;

/**
    Runs body and answers its result; when it throws, logs one ERROR line naming the operation and
    answers the neutral value instead.
*/
template <class Result, class Body>
Result GuardEntryPoint(const char* operation, Result neutral, Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        LogEscapedException(operation);
    }
    return neutral;
}

/** GuardEntryPoint for a body that answers nothing: true when it ran to its end. */
template <class Body>
bool GuardEntryPoint(const char* operation, Body&& body) noexcept
{
    try {
        body();
        return true;
    } catch (...) {
        LogEscapedException(operation);
    }
    return false;
}
