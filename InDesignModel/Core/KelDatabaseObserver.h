#pragma once
// The observer of a document's database that queues new frames for the place processor.

#include "host/base/HostIDs.h"
#include "host/framework/CDatabaseObserver.h"

/**
    Bound on documents under kObserverIID; registered with the document's database by the
    document-watch responder when the document is opened and removed before it closes. Every frame
    created in the database while the database-observer lock is off is queued as a tagged frame of
    the place processor. Nothing it does lets an exception out. Main thread only.
*/
class KelDatabaseObserver final : public hs::CDatabaseObserver
{
public:
    /** The interface the observer is bound under. */
    static constexpr hs::PMIID kObserverIID{0xC1A2D};

    explicit KelDatabaseObserver(hs::IPMUnknown* boss);

    void FirstNotification(hs::IDataBase* db) override;
    void ObjectCreated(hs::IDataBase* db, hs::UID uid, hs::ClassID boss) override;
    hs::int32 GetNotificationLevel() const override;
};
