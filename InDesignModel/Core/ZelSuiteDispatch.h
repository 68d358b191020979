#pragma once
// How the selection suites answer the host: the catch-all of every operation and the abstract
// suites' dispatch to the concrete suites of the current selection.

#include "host/base/HostTypes.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/objects/IPMUnknown.h"
#include "host/objects/InterfacePtr.h"
#include "host/selection/IIntegratorTarget.h"

#include <vector>

/** Logs the exception being handled as one ERROR line "<operation> failed: <report>" (the
    report of the program's own exceptions, the message of the XML parser's, what() of the
    others); never throws. Call it only inside a catch block. */
void LogSuiteException(const char* operation) noexcept;

/**
    Runs body and answers its result; when anything is thrown, logs one ERROR line naming the
    operation and answers failure instead. The suites are host entry points: nothing leaves them.
*/
template <class Result, class Body>
Result GuardSuiteOperation(const char* operation, Result failure, Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        LogSuiteException(operation);
    }
    return failure;
}

/** GuardSuiteOperation for an operation that answers nothing. */
template <class Body>
void GuardSuiteOperation(const char* operation, Body&& body) noexcept
{
    try {
        body();
    } catch (...) {
        LogSuiteException(operation);
    }
}

/** The concrete suites under Suite's interface ID of the abstract selection that carries
    selection, in the host's order; empty without an integrator target. */
template <class Suite>
std::vector<hs::InterfacePtr<hs::IPMUnknown>> ConcreteSuites(const hs::IPMUnknown* selection)
{
    const hs::InterfacePtr<hs::IIntegratorTarget> integrator(selection, hs::IID_IINTEGRATORTARGET);
    return integrator ? integrator->GetTarget(Suite::kDefaultIID) : std::vector<hs::InterfacePtr<hs::IPMUnknown>>();
}

/** Each: calls every concrete suite, last first. */
template <class Suite, class Call>
void DispatchEach(const hs::IPMUnknown* selection, Call&& call)
{
    const auto suites = ConcreteSuites<Suite>(selection);
    for (auto suite = suites.rbegin(); suite != suites.rend(); ++suite)
        call(*static_cast<Suite*>(suite->get()));
}

/** Any: true at the first concrete suite, last first, that answers non-zero. */
template <class Suite, class Call>
bool DispatchAny(const hs::IPMUnknown* selection, Call&& call)
{
    const auto suites = ConcreteSuites<Suite>(selection);
    for (auto suite = suites.rbegin(); suite != suites.rend(); ++suite) {
        if (call(*static_cast<Suite*>(suite->get())) != 0)
            return true;
    }
    return false;
}

/**
    Sequence: with at least one concrete suite, one unnamed command sequence around the calls,
    last first, while they answer 0; each result becomes the host's global error code, so a
    non-zero one aborts the sequence. The last result; 0 without a suite.
*/
template <class Suite, class Call>
hs::ErrorCode DispatchSequence(const hs::IPMUnknown* selection, Call&& call)
{
    const auto suites = ConcreteSuites<Suite>(selection);
    if (suites.empty())
        return hs::kSuccess;
    struct SequenceScope {
        hs::ICommandSequence* sequence = hs::CmdUtils::BeginCommandSequence();
        ~SequenceScope() { hs::CmdUtils::EndCommandSequence(sequence); }
    } scope;
    hs::ErrorCode result = hs::kSuccess;
    for (auto suite = suites.rbegin(); suite != suites.rend() && result == hs::kSuccess; ++suite) {
        result = call(*static_cast<Suite*>(suite->get()));
        hs::ErrorUtils::PMSetGlobalErrorCode(result);
    }
    return result;
}

/** DispatchEach inside GuardSuiteOperation. */
template <class Suite, class Call>
void GuardedEach(const hs::IPMUnknown* selection, const char* operation, Call&& call) noexcept
{
    GuardSuiteOperation(operation, [&] { DispatchEach<Suite>(selection, call); });
}

/** DispatchAny inside GuardSuiteOperation: false after a throw. */
template <class Suite, class Call>
hs::bool16 GuardedAny(const hs::IPMUnknown* selection, const char* operation, Call&& call) noexcept
{
    return GuardSuiteOperation(operation, hs::bool16(hs::kFalse), [&] {
        return DispatchAny<Suite>(selection, call) ? hs::bool16(hs::kTrue) : hs::bool16(hs::kFalse);
    });
}

/** DispatchSequence inside GuardSuiteOperation: 1 after a throw. */
template <class Suite, class Call>
hs::ErrorCode GuardedSequence(const hs::IPMUnknown* selection, const char* operation, Call&& call) noexcept
{
    return GuardSuiteOperation(operation, hs::ErrorCode(hs::kFailure),
                               [&] { return DispatchSequence<Suite>(selection, call); });
}
