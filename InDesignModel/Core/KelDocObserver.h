#pragma once
// The observer of one open document that keeps the system's frame records in step with the
// user's commands.

#include "host/base/HostIDs.h"
#include "InDesignModel/Core/ZelIDCommandDataLazy.h"
#include "host/base/UIDList.h"
#include "host/framework/CObserver.h"

class NewEiFromLibraryCmdData;

namespace hs {
class ICommand;
}

/**
    Bound on documents under kObserverIID. Attached by the document-watch responder (and by the
    user-interface plug-in around its merges), once per protocol and kind. Reacts to the command
    manager's notifications (4114) by command class and state, to the items-added notification
    (11306) and to its lazy delivery, where the frames collected during a paste or a duplicate are
    stamped with this document's id and, when foreign, stripped of their system data, and to the
    lazy notification of the new-EI-from-library command (kNewEiProtocol), whose frames become a new
    EI or join the user's target EI, or are refused with a message as the host's global error. Nothing it
    does lets an exception out: a failure is logged as one ERROR line and the rest of that
    notification is skipped. Main thread only.
*/
class KelDocObserver final : public hs::CObserver
{
public:
    /** The interface the observer is bound and attached under. */
    static constexpr hs::PMIID kObserverIID{0xC1A2E};
    /** The lazy notification protocol of the new-EI-from-library command. */
    static constexpr hs::ProtocolID kNewEiProtocol = ZelIDCommandDataLazy::kProtocol;

    explicit KelDocObserver(hs::IPMUnknown* boss);

    void Update(hs::ClassID change, hs::ISubject* subject, hs::ProtocolID protocol, void* changedBy) override;
    void AutoAttach() override;
    void AutoDetach() override;
    void LazyUpdate(hs::ISubject* subject, hs::ProtocolID protocol, const hs::LazyNotificationData* data) override;

private:
    void CommandChanged(hs::ClassID commandClass, hs::ICommand& command);
    void ItemsAdded(const hs::UIDList& items);
    void PlacedContentAdded(const hs::UIDRef& content);
    void HandleCollectedFrames();
    void BoxesOfCopy(hs::ICommand& command);
    void ThreadedFrame(const hs::UIDList& items);
    void SharedEiOfStory(hs::ICommand& command);
    void ResetLinkedFrames(const hs::UIDList& links);
    void FrameListStarts(const hs::UIDList& items);
    void FrameListEnds();
    void ResetParentBinaryIds(const hs::UIDList& items);
    bool IsSystemDocument() const;
    void NewEiDelivered(const hs::LazyNotificationData* data);
    // KelDocObserverNewEi.cpp
    void NewEiFirstDelivery(NewEiFromLibraryCmdData& data);
    void NewEiUndone(NewEiFromLibraryCmdData& data);
    void NewEiRedone(NewEiFromLibraryCmdData& data);

    bool collecting_ = false;
    hs::UIDList collectedFrames_;
    hs::int32 lockNesting_ = 0;
    bool savedLock_ = false;
    bool inLockedCommand_ = false;
};
