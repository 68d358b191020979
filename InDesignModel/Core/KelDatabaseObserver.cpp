/*
 * Hands newly created frames of one class to the place processor's queue. ObjectCreated drops
 * objects of other classes first, then asks the session's model utilities whether observing is
 * locked, and queues the frame if it is not. KelDocObserver turns that lock on while a frame list
 * command runs.
 */
#include "InDesignModel/Core/KelDatabaseObserver.h"

#include "InDesignModel/ContentManager/ZelDPlaceProcessor.h"
#include "InDesignModel/Core/ZelEntryPoint.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/base/UIDRef.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"

HS_REGISTER_IMPLEMENTATION(KelDatabaseObserver, kKelDatabaseObserverImpl);

namespace {

// The class of the frames the observer queues.
constexpr hs::ClassID kQueuedFrameClass{25089};

} // namespace

KelDatabaseObserver::KelDatabaseObserver(hs::IPMUnknown* boss) : CDatabaseObserver(boss) {}

void KelDatabaseObserver::FirstNotification(hs::IDataBase*) {}

void KelDatabaseObserver::ObjectCreated(hs::IDataBase* db, hs::UID uid, hs::ClassID boss)
{
    if (boss != kQueuedFrameClass)
        return;
    GuardEntryPoint("database observer: object created", [&] {
        const hs::InterfacePtr<IZelModelUtils> utils(QuerySessionModelUtils());
        // Without model utilities there is no lock to read, and the frame is queued.
        if (utils && utils->IsDBObserverLocked())
            return;
        ZelDPlaceProcessor::GetInstance().QueueTaggedFrame(hs::UIDRef(db, uid));
    });
}

hs::int32 KelDatabaseObserver::GetNotificationLevel() const
{
    return 2;
}
