#pragma once
// One undo step around the host commands of a scope.

#include "commonZi/ContentManager/ZelCommandSequence.h"

/** Opens an unnamed host command sequence for its lifetime, so that the commands processed in the
    scope form one undo step (inside an open sequence they join that sequence's step). Ending it
    with an error pending rolls back what the scope changed, as any sequence does. Main thread only. */
class ZelCommandStepScope
{
public:
    ZelCommandStepScope() { BeginCommandSequence(sequence_); }
    ~ZelCommandStepScope() { EndCommandSequence(sequence_); }
    ZelCommandStepScope(const ZelCommandStepScope&) = delete;
    ZelCommandStepScope& operator=(const ZelCommandStepScope&) = delete;

private:
    hs::ICommandSequence* sequence_ = nullptr;
};
