/*
 * Suspends the tag notifications on construction and restores the earlier state on destruction,
 * looking the utilities up anew each time.
 */
#include "InDesignModel/Core/ZelTagNotifyLocker.h"

#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/objects/InterfacePtr.h"

ZelTagNotifyLocker::ZelTagNotifyLocker()
{
    if (const hs::InterfacePtr<IZelTagUtils> utils = hs::InterfacePtr<IZelTagUtils>(QuerySessionTagUtils())) {
        active_ = true;
        // Must be read before the next line changes it. An inner guard records true here and puts
        // true back, so the outer suspension stays in force.
        wasSuspended_ = utils->GetNotifySuspended();
        utils->SetNotifySuspended(true);
    }
}

ZelTagNotifyLocker::~ZelTagNotifyLocker() noexcept
{
    if (!active_)
        return;
    try {
        if (const hs::InterfacePtr<IZelTagUtils> utils = hs::InterfacePtr<IZelTagUtils>(QuerySessionTagUtils()))
            utils->SetNotifySuspended(wasSuspended_);
    } catch (...) {
        // A destructor lets nothing out; the utilities' setter does not throw.
    }
}
