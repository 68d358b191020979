/*
 * Between the two calls the caller's holder is the only record of the open sequence.
 */
#include "commonZi/ContentManager/ZelCommandSequence.h"

#include "host/commands/CmdUtils.h"

#include <utility>

void BeginCommandSequence(hs::ICommandSequence*& holder)
{
    holder = hs::CmdUtils::BeginCommandSequence();
}

hs::ErrorCode EndCommandSequence(hs::ICommandSequence*& holder) noexcept
{
    // Emptied before the host call, so a repeated end does nothing even after a failure.
    hs::ICommandSequence* sequence = std::exchange(holder, nullptr);
    if (sequence == nullptr)
        return hs::kSuccess;
    try {
        return hs::CmdUtils::EndCommandSequence(sequence);
    } catch (...) {
        return hs::kFailure;
    }
}
