#pragma once
// The observer on every story that turns its text changes into commits and replays of the
// story's content snapshots.

#include "host/base/HostIDs.h"
#include "host/framework/CObserver.h"

/**
    Bound on story objects under kObserverIID. On a text-model change (protocol 0x202) it commits the
    story's pending content updates (IVyXMLSnapshotInterface::Commit); on the lazy notification that
    follows, also after undo and redo, it applies the index change, which queues the updates of the
    snapshots passed over with the text update manager. Attaches itself once, for both kinds of
    notification. Nothing it does lets an exception out: a failure is logged. Main thread only.
*/
class ZelEdtStoryObserver final : public hs::CObserver
{
public:
    /** The interface the observer is bound and attached under. */
    static constexpr hs::PMIID kObserverIID{0xC1A32};

    explicit ZelEdtStoryObserver(hs::IPMUnknown* boss);

    void Update(hs::ClassID change, hs::ISubject* subject, hs::ProtocolID protocol, void* changedBy) override;
    void AutoAttach() override;
    void AutoDetach() override;
    void LazyUpdate(hs::ISubject* subject, hs::ProtocolID protocol, const hs::LazyNotificationData* data) override;
};
