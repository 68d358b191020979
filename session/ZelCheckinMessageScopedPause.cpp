/*
 * Turns the first and last live guard into calls on the session workspace's check-in interface.
 */
#include "session/ZelCheckinMessageScopedPause.h"

#include "InDesignModel/Interfaces/IZelCheckinMessage.h"
#include "host/objects/InterfacePtr.h"
#include "session/detail/SessionWorkspace.h"

#include <cassert>

namespace
{
// Live guards; they all live on the main thread.
int livePauses = 0;

void SetDeliveryPaused(bool paused)
{
    const hs::InterfacePtr<IZelCheckinMessage> messages(QuerySessionWorkspaceInterface<IZelCheckinMessage>());
    if (messages)
        messages->SetPaused(paused);
}
} // namespace

ZelCheckinMessageScopedPause::ZelCheckinMessageScopedPause()
{
    // Tests the count before the step, the destructor after it: two nested guards give 0, 1, 2, 1,
    // 0, with calls only at the outer steps.
    if (livePauses++ == 0)
        SetDeliveryPaused(true);
}

ZelCheckinMessageScopedPause::~ZelCheckinMessageScopedPause()
{
    assert(livePauses > 0 && "check-in pause guards out of balance");
    if (--livePauses == 0)
        SetDeliveryPaused(false);
}
