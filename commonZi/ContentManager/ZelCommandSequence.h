#pragma once
// One undo step around several host commands.

#include "host/base/HostTypes.h"

namespace hs {
class ICommandSequence;
}

/** Begins an unnamed host command sequence and keeps it in the holder: the commands processed
    until EndCommandSequence form one undo step. Main thread only. */
void BeginCommandSequence(hs::ICommandSequence*& holder);

/** Ends the sequence in the holder and empties the holder. The host's result: 0, or the pending
    global error, in which case everything since the sequence began is rolled back (the error stays
    pending). An empty holder gives 0 and nothing is done. Never throws. */
hs::ErrorCode EndCommandSequence(hs::ICommandSequence*& holder) noexcept;
