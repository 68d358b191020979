/*
 * Passes on messages from the process-wide check-in queue unless delivery is paused.
 */
#include "InDesignModel/Core/ZelCheckinMessageImpl.h"

#include "InDesignModel/Core/ZelCheckinMessage.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "host/framework/ModuleRegistrations.h"

HS_REGISTER_IMPLEMENTATION(ZelCheckinMessageImpl, kZelCheckinMessageImpl);

bool ZelCheckinMessageImpl::PopMessage(ZelCheckinMessageData& message)
{
    // Messages stay queued during a pause and come out in order afterwards.
    if (paused_)
        return false;
    return ZelCheckinMessage::GetInstance().Pop(message);
}
