/*
 * Turns the host's links-updated signal into refreshes of tagged content nodes. Respond takes the
 * list of links from the signal and hands them one by one to UpdateLinkedFrame, which goes from
 * the link to its placed object, from there to the parent frame, and reads the frame's tag. The
 * tag's type, id and index then go to the session's tag utilities.
 */
#include "ui/dam/CusDtLnkLinkResponder.h"

#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "common/VyLogger.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/commands/data/IUIDListData.h"
#include "host/database/IDataBase.h"
#include "host/documents/DocumentConstants.h"
#include "host/documents/IDocument.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/IHierarchy.h"
#include "host/layout/LayoutIDs.h"
#include "host/links/ILinkedObject.h"
#include "host/links/LinkIDs.h"
#include "host/objects/InterfacePtr.h"
#include "host/services/ISignalMgr.h"
#include "ui/dam/CusDtLnkIDs.h"

#include <exception>
#include <string>

HS_REGISTER_IMPLEMENTATION(CusDtLnkLinkResponder, kCusDtLnkLinkResponderImpl);

CusDtLnkLinkResponder::CusDtLnkLinkResponder(hs::IPMUnknown* boss) : CResponder(boss) {}

void CusDtLnkLinkResponder::Respond(hs::ISignalMgr* signalMgr)
{
    if (!signalMgr)
        return;
    const hs::ServiceID signal = signalMgr->GetSignal();
    const hs::InterfacePtr<hs::IUIDListData> data(signalMgr, hs::IID_ILINKSIGNALDATA);
    if (!data)
        return;
    const hs::UIDList* links = data->GetRef();
    hs::IDataBase* db = signalMgr->GetSignalDataBase();
    if (!db)
        return;
    // The document is looked up on the root object of the signal's database. A database whose root
    // has no document interface, such as a library's, ends the work here.
    const hs::InterfacePtr<hs::IDocument> document(hs::UIDRef(db, db->GetRootUID()), hs::IID_IDOCUMENT);
    if (!document)
        return;
    if (signal != hs::kLinksUpdatedSignal || !links)
        return;
    for (hs::int32 i = 0; i < links->Length(); ++i) {
        // The model reports a failed refresh by throwing; nothing may leave a host callback, so the
        // failure is logged and the next link refreshed.
        try {
            // The result is not used: a link without a tagged frame is an ordinary case and is
            // passed over without a log entry.
            UpdateLinkedFrame(links->GetRef(i));
        } catch (const std::exception& error) {
            VyLogger::GetInstance().Log(VyLogLevel::kError,
                                        std::string("link responder: refreshing a tagged frame's content failed: ")
                                            + error.what());
        }
    }
}

bool CusDtLnkLinkResponder::UpdateLinkedFrame(const hs::UIDRef& link)
{
    if (link.IsNull())
        return false;
    const hs::InterfacePtr<hs::ILinkedObject> linked(link, hs::IID_ILINKEDOBJECT);
    if (!linked)
        return false;
    // A UID has a meaning only within its database, so the placed object is looked up in the
    // link's own one, as is the frame below.
    const hs::InterfacePtr<hs::IHierarchy> placed(hs::UIDRef(link.GetDataBase(), linked->GetLinkedObjectUID()),
                                                  hs::IID_IHIERARCHY);
    if (!placed)
        return false;
    const hs::UID frameUID = placed->GetParentUID();
    if (frameUID == hs::kInvalidUID)
        return false;
    const KelPageItem frame(hs::UIDRef(link.GetDataBase(), frameUID));
    // Index 0 stands for an untagged frame, which has no content node to refresh.
    const hs::int32 tagIndex = frame.GetTagIndex();
    if (tagIndex == 0)
        return false;
    const hs::InterfacePtr<IZelTagUtils> tagUtils(QuerySessionTagUtils());
    if (!tagUtils)
        return false;
    tagUtils->UpdateContentNode(frame.GetTagObjectType(), frame.GetTagObjectId(), tagIndex);
    return true;
}
