#pragma once
// One host command sequence for the lifetime of a scope.

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommandSequence.h"

/**
    Begins a command sequence on construction and ends it on destruction, so that the commands
    processed in between undo as one step. Main thread only. Not copyable.
*/
class CommandSequenceScope
{
public:
    CommandSequenceScope() : sequence_(hs::CmdUtils::BeginCommandSequence()) {}
    ~CommandSequenceScope()
    {
        if (sequence_ != nullptr)
            hs::CmdUtils::EndCommandSequence(sequence_);
    }
    CommandSequenceScope(const CommandSequenceScope&) = delete;
    CommandSequenceScope& operator=(const CommandSequenceScope&) = delete;

private:
    hs::ICommandSequence* sequence_;
};
