/*
 * Splits the handling of a story's text changes in two: the immediate notification commits pending
 * snapshots, the lazy one applies the index change. Both query the snapshot interface on the
 * observer's own object at every call, so no state is kept between them and an object without that
 * interface is passed over.
 */
#include "InDesignModel/ContentManager/ZelEdtStoryObserver.h"

#include "InDesignModel/Core/ZelEntryPoint.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IVyXMLSnapshotInterface.h"
#include "host/base/HostConstants.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/notify/ISubject.h"
#include "host/objects/InterfacePtr.h"
#include "host/text/TextIDs.h"

HS_REGISTER_IMPLEMENTATION(ZelEdtStoryObserver, kZelEdtStoryObserverImpl);

namespace {

// Attaching, detaching and the tests before them must name the same kind, or a test would ask
// about another attachment than the one made.
constexpr hs::ISubject::AttachmentKind kAttachment = hs::ISubject::kBothAttachments;

} // namespace

ZelEdtStoryObserver::ZelEdtStoryObserver(hs::IPMUnknown* boss) : CObserver(boss, hs::IID_IOBSERVER) {}

void ZelEdtStoryObserver::Update(hs::ClassID, hs::ISubject*, hs::ProtocolID protocol, void*)
{
    if (protocol != hs::IID_ITEXTMODEL_STORY)
        return;
    GuardEntryPoint("story observer: commit", [this] {
        if (const hs::InterfacePtr<IVyXMLSnapshotInterface> snapshots{this, IVyXMLSnapshotInterface::kDefaultIID})
            snapshots->Commit();
    });
}

void ZelEdtStoryObserver::LazyUpdate(hs::ISubject*, hs::ProtocolID, const hs::LazyNotificationData*)
{
    // Needs no protocol test, since AutoAttach registers for the text model protocol alone.
    GuardEntryPoint("story observer: apply index change", [this] {
        if (const hs::InterfacePtr<IVyXMLSnapshotInterface> snapshots{this, IVyXMLSnapshotInterface::kDefaultIID})
            snapshots->ApplyIndexChange();
    });
}

void ZelEdtStoryObserver::AutoAttach()
{
    const hs::InterfacePtr<hs::ISubject> subject(this, hs::IID_ISUBJECT);
    // The test makes a repeated AutoAttach harmless: the second call finds the attachment and adds
    // none.
    if (subject && !subject->IsAttached(this, hs::IID_ITEXTMODEL_STORY, kObserverIID, kAttachment))
        subject->AttachObserver(this, hs::IID_ITEXTMODEL_STORY, kObserverIID, kAttachment);
}

void ZelEdtStoryObserver::AutoDetach()
{
    const hs::InterfacePtr<hs::ISubject> subject(this, hs::IID_ISUBJECT);
    if (subject && subject->IsAttached(this, hs::IID_ITEXTMODEL_STORY, kObserverIID, kAttachment))
        subject->DetachObserver(this, hs::IID_ITEXTMODEL_STORY, kObserverIID, kAttachment);
}
