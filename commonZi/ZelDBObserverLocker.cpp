/*
 * Locks the database observer for the lifetime of a stack object and then puts back the state it
 * found.
 */
#include "commonZi/ZelDBObserverLocker.h"

#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "host/objects/InterfacePtr.h"
#include "commonZi/ZiSessionUtils.h"

ZelDBObserverLocker::ZelDBObserverLocker()
{
    if (const hs::InterfacePtr<IZelModelUtils> utils = hs::InterfacePtr<IZelModelUtils>(QuerySessionModelUtils())) {
        active_ = true;
        // Remembering the old state makes nesting work: an inner locker finds true and restores
        // true, and only the outermost restores false.
        wasLocked_ = utils->IsDBObserverLocked();
        utils->SetDBObserverLocked(true);
    }
}

ZelDBObserverLocker::~ZelDBObserverLocker() noexcept
{
    if (!active_)
        return;
    try {
        if (const hs::InterfacePtr<IZelModelUtils> utils = hs::InterfacePtr<IZelModelUtils>(QuerySessionModelUtils()))
            utils->SetDBObserverLocked(wasLocked_);
    } catch (...) {
        // A destructor lets nothing out; the utilities' setter does not throw.
    }
}
