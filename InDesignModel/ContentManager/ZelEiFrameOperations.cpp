/*
 * Creates an editorial item on the server, mirrors it into the document and binds the frames to
 * it; two small queries read an item's type values. The server call comes first because the later
 * steps need its answer: the returned id keys the document's records and the content, the stored
 * id goes onto the frames. A failed call and an error in the answer are treated alike.
 */
#include "InDesignModel/ContentManager/ZelEiFrameOperations.h"

#include "InDesignModel/Interfaces/IZelContentManager.h"
#include "InDesignModel/Interfaces/IZelLoginData.h"
#include "commonZi/ContentManager/ZelEiFrameUtils.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/KelTagFrames.h"
#include "commonZi/ServerTypeCodes.h"
#include "commonZi/ZelDBObserverLocker.h"
#include "commonclient/Content/KelXMLContent.h"
#include "host/objects/InterfacePtr.h"
#include "session/ZelServerCall.h"
#include "session/detail/SessionWorkspace.h"
#include "soap/Commands/SCCreateEI.h"
#include "soap/Commands/SCGetEiType.h"

#include <string>

namespace {


// What the server answered about the new EI; nothing when the call failed.
struct CreatedEi
{
    // Stays 0 when the request fails, which CreateEiFromFrames takes as the sign to stop.
    int id = 0;
    int type = 0;
    int storedId = 0;
};

CreatedEi RequestEi(const KelDocument& document, int pageId, int sourceEiId, int extraValue)
{
    // Without login data the request still goes out, with 0 as user id and client type.
    const hs::InterfacePtr<IZelLoginData> login(QuerySessionWorkspaceInterface<IZelLoginData>());
    ZelServerCall call;
    SCCreateEI command;
    command.SetIntParam2(login ? login->GetUserId() : 0);
    command.SetIntParam4(document.GetInstPubId());
    command.SetIntParam7(pageId);
    command.SetIntParam9(sourceEiId);
    command.SetIntParam14(login ? login->GetClientType() : 0);
    command.SetIntParam15(extraValue);
    command.SetBoolParam11(true);
    command.SetBoolParam12(true);
    command.SetBoolParam13(true);
    if (!call.Execute(command, nullptr, true) || command.HasError())
        return {};
    // The order must follow the fields of CreatedEi: id, type, stored id.
    return {command.GetResultInt0(), command.GetResultInt2(), command.GetResultInt3()};
}

// Response int `slot` of the type question; none when the call fails.
std::optional<int> AskEiType(int eiId, int slot)
{
    ZelServerCall call;
    SCGetEiType command;
    command.SetIntParam0(eiId);
    if (!call.Execute(command, nullptr, true) || command.HasError())
        return std::nullopt;
    // Every slot other than 0 reads the second value.
    return slot == 0 ? command.GetResultInt0() : command.GetResultInt1();
}

}  // namespace

int CreateEiFromFrames(const hs::UIDRef& document, const hs::UIDList& frames, int copyContent, int sourceEiId,
                       int extraValue)
{
    const ZelDBObserverLocker locker;
    KelDocument kelDocument(document);
    int pageId = 0;
    int firstEiId = 0;
    std::wstring unusedPageString;
    GetFirstPageInfo(frames, pageId, firstEiId, unusedPageString);
    // An explicit source wins: 12 with frames of item 57 gives 12, while 0 gives 57.
    const int source = sourceEiId != 0 ? sourceEiId : firstEiId;

    const CreatedEi created = RequestEi(kelDocument, pageId, source, extraValue);
    if (created.id == 0)
        return 0;

    // Keeps the stored id under the item's id, linking the number the caller gets with the one put
    // on the frames.
    kelDocument.SetEiExtraId(created.id, created.storedId);
    kelDocument.SetEiType(created.id, created.type);
    kelDocument.SetEiLayoutCheckout(created.id, false, true);
    kelDocument.SetEiContentCheckout(created.id, false, true);

    const hs::InterfacePtr<IZelContentManager> contents(QuerySessionWorkspaceInterface<IZelContentManager>());
    if (contents)
    {
        // The content obtained here is released once the document id is added.
        if (KelXMLContent* content = contents->GetContent(kSObjectTypeEditorialItem, created.id, true, false); content != nullptr)
        {
            content->AddDocumentId(kelDocument.GetDocumentId());
            content->Release();
        }
        // Uses the resolved source, so with sourceEiId 0 the content comes from the first item
        // found on the frames.
        if (copyContent != 0)
            contents->CopyContent(kSObjectTypeEditorialItem, source, created.id);
    }

    for (int i = 0; i < frames.Length(); ++i)
    {
        KelPageItem frame(frames.GetRef(i));
        if (!frame.GetPreviewName().empty())
            frame.SetPreviewName(L"");
    }
    SetFramesEi(frames, 0, created.type, created.storedId);
    TagFrames(frames, created.storedId, kSObjectTypeEditorialItem, nullptr);
    return created.id;
}

// A result of 0 can mean a failed call or a type of 0.
int GetServerEiType(int eiId) { return AskEiType(eiId, 0).value_or(0); }

// The empty optional keeps a failed call distinct from a value of 0.
std::optional<int> FindServerEiTypeValue(int eiId) { return AskEiType(eiId, 1); }
