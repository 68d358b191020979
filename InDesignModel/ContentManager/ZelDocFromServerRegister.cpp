// ZelDocFromServer's registration of a local document and the give-back of fetched documents.

#include "commonZi/ContentManager/ZelDocFromServer.h"

#include "common/SCErrorTypes.h"
#include "common/VyFileUtils.h"
#include "common/VyException.h"
#include "common/VySoapException.h"
#include "common/VyUserRepository.h"
#include "commonZi/ContentManager/ThrowFailedCommand.h"
#include "commonZi/ContentManager/ZelPendingGiveBacks.h"
#include "commonZi/ContentManager/ZelEiFrameUtils.h"
#include "commonZi/KelTagFrames.h"
#include "commonZi/ServerTypeCodes.h"
#include "commonZi/VyZiPageData.h"
#include "session/KelRepositorioLocal.h"
#include "session/ZelLoginData.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCRegisterDocPages.h"
#include "soap/Commands/SCUndoGetDocuments.h"
#include "soap/Commands/SDCreateEI.h"
#include "soap/Commands/SDInfoDoc.h"
#include "soap/Commands/SDInfoEI.h"
#include "soap/Commands/SDInfoPages.h"

#include <filesystem>
#include <map>
#include <tuple>

namespace {

// Page state sent for a page the server knows.
constexpr int kRegisterKnownPage = 3;

// The created-EI rows of the answer by the EI id sent: (field 1, server id, EI type).
std::map<int, std::tuple<int, int, int>> CreatedEis(const SCRegisterDocPages& command)
{
    // Rows that cannot be read are left out. If two rows carry the same sent id, the later one
    // replaces the earlier.
    std::map<int, std::tuple<int, int, int>> created;
    const int count = command.GetResultCount2();
    for (int i = 0; i < count; ++i) {
        SDCreateEI row;
        if (command.GetCreateEI(i, row))
            created[row.GetIntField0()] = {row.GetIntField1(), row.GetIntField2(), row.GetIntField4()};
    }
    return created;
}

}  // namespace

// Registers a local document with the server and then takes over what the answer says. Pages and
// frames are described first, the call is made, and then the ids are written to the document, its
// EIs, frames and pages. At the end the document is saved under the server's file name in the
// folder for its new id.
void ZelDocFromServer::ImportDocument(KelDocument& document, int value1, int value2)
{
    // The name is read before SaveAs gives the document another one. The extension keeps its dot,
    // so that it can be appended to the server's file name as it is.
    const std::wstring hostName = document.GetName();
    const std::wstring extension = std::filesystem::path(hostName).extension().wstring();

    SCRegisterDocPages command;
    command.SetIntParam7(ZelLoginData::GetInstance().GetClientType());
    command.SetStringParam5(hostName);
    command.SetIntParam0(1);
    command.SetIntParam8(document.GetDocumentId());
    command.SetIntParam1(value1);
    command.SetIntParam2(value2);
    StampRequest(command);

    document.RunCommandOnEachStory();
    document.RunStoriesFlagCommand(false);

    std::vector<KelPage> pages;
    document.GetPages(pages);
    for (const KelPage& page : pages) {
        SDInfoPages row;
        const std::int32_t pageId = page.GetPageId();
        row.SetIntField0(pageId);
        row.SetIntField7(page.GetPageNumber());
        // A page that already has an id is sent with state 3, one with id 0 with state 0.
        row.SetIntField1(pageId != 0 ? kRegisterKnownPage : 0);
        row.SetPageSide(page.GetPageSide());
        command.AddPage(row);
    }

    // The frames' own values change only once the server has registered the document.
    std::map<int, hs::UIDList> groups;
    // The entries of grouped run parallel to frames: entry i says whether frame i belongs to an EI
    // group. The loop after the call relies on that, so both must grow together.
    std::vector<KelPageItem> frames;
    std::vector<bool> grouped;
    document.GetPageItems(frames, true, false, true, false);
    for (const KelPageItem& frame : frames) {
        const std::int32_t eiId = frame.GetEiId();
        // Frames with an EI id and a type above kHighestPageEiType are grouped by EI. The others
        // lose their EI values after the call.
        grouped.push_back(eiId != 0 && frame.GetEiType() > kHighestPageEiType);
        if (!grouped.back())
            continue;
        // The list is created with the first frame of an EI, and only then is a create row added.
        // Three frames of EI 5 give one row and one list of three UIDs.
        auto [group, opened] = groups.try_emplace(eiId, frame.GetUIDRef().GetDataBase());
        if (opened) {
            SDCreateEI row;
            row.SetIntField0(eiId);
            command.AddCreateEI(row);
        }
        group->second.Append(frame.GetUIDRef().GetUID());
    }

    ZelServerCall call;
    // A refused registration ends here, before any of the frames' ids or preview names have been
    // touched.
    if (!call.Execute(command, nullptr, false))
        ThrowFailedCommand(command);

    // Grouped frames keep their EI values for now; SetFramesEi replaces them below. Box id and
    // preview name are reset on all frames collected above.
    for (std::size_t i = 0; i < frames.size(); ++i) {
        KelPageItem& frame = frames[i];
        if (!grouped[i]) {
            frame.SetEiType(0);
            frame.SetEiId(0);
        }
        frame.SetBoxId(0);
        if (!frame.GetPreviewName().empty())
            frame.SetPreviewName(L"");
    }

    SDInfoDoc record;
    command.GetInfoDoc(record);
    const int documentId = record.GetIntField0();
    document.SetDocumentId(documentId);
    document.SetCeId(record.GetIntField12());
    document.SetPrivilegeScopeId(record.GetIntField13());
    document.SetInstPubId(record.GetIntField14());
    // The version starts at 0 whatever the answer holds. It is the value the next sync sends and a
    // lost put answer is judged against.
    document.SetVersion(0);
    document.SetDocType(record.GetIntField3());
    document.SaveDocData();
    // Entered under the id the server gave, which may differ from the one sent in parameter 8.
    openDocuments_[documentId] = document;

    const auto created = CreatedEis(command);
    for (const auto& [eiId, group] : groups) {
        const auto found = created.find(eiId);
        // An EI the answer does not mention is passed over, and its frames keep the EI values they
        // had.
        if (found == created.end())
            continue;
        // If EI 5 was sent and is answered with server id 812 and type 4, its frames are set and
        // tagged for 812. Despite its name, the value called unused is handed on to SetFramesEi.
        const auto [unused, serverId, eiType] = found->second;
        SetFramesEi(group, unused, eiType, serverId);
        TagFrames(group, serverId, kSObjectTypeEditorialItem);
    }

    const int eiCount = record.GetInfoEICount();
    for (int i = 0; i < eiCount; ++i) {
        SDInfoEI ei;
        if (!record.GetInfoEI(i, ei))
            continue;
        document.SetEiExtraId(ei.GetIntField0(), ei.GetIntField20());
        document.SetEiText(ei.GetIntField0(), ei.GetStringField9());
        document.SetEiType(ei.GetIntField0(), ei.GetIntField11());
    }

    const int pageCount = record.GetInfoPageCount();
    for (int i = 0; i < pageCount; ++i) {
        SDInfoPages row;
        if (!record.GetInfoPage(i, row))
            continue;
        // Field 7 counts from 1. In a document of four pages the value 4 gives index 3, while 0
        // and 5 fall outside and change no page.
        const int index = row.GetIntField7() - 1;
        if (index >= 0 && index < static_cast<int>(pages.size())) {
            VyZiPageData data(pages[index]);
            data.SetPageId(row.GetIntField0());
            data.SetPageIndex(index);
            data.SetEiId(row.GetIntField19());
        }
        // The sync value comes from the first row alone, and only if that row could be read.
        // SynchroniseAndPut sends it back with the sync and the put.
        if (i == 0)
            document.SetSyncValue(row.GetIntField0());
    }

    StoreEiRecords(command, document, document.GetDocumentId());
    // These two steps come after the frames, EIs and pages have received their server ids, since
    // they work from those values.
    document.UpdateEisFromFrames();
    document.StampDocumentIdOnFrames();

    // String field 4 is preferred, and field 2 serves when it is empty.
    std::wstring fileName = record.GetStringField4();
    if (fileName.empty())
        fileName = record.GetStringField2();
    // The name becomes the last part of a path, so it must be one plain component. Anything else
    // could lead out of the document's folder.
    if (!IsPlainFileName(fileName))
        ThrowSoapException(VySoapException(ERR_GUARDARDOC));
    const KelRepositorioLocal repository = UserRepository();
    const std::filesystem::path path = std::filesystem::path(repository.GetPaginasPath(documentId)) / (fileName + extension);
    if (!document.SaveAs(path.wstring(), false))
        ThrowSoapException(VySoapException(ERR_GUARDARDOC));
    // Stores the document data once more, because ids, EI values and the sync value were set after
    // the first call.
    document.SaveDocData();
}

// Gives a fetched document back. It gathers the checked-out EIs and the transaction, sends them,
// and closes the document. When the give-back is refused or goes unanswered an exception is thrown
// first, so the document stays open.
void ZelDocFromServer::UndoGetDocument(KelDocument& document)
{
    ZelPendingGiveBacks::GiveBack giveBack;
    giveBack.transactionId = transactionId_;
    giveBack.nonOwnedTransaction = nonOwnedTransaction_;
    giveBack.forwardedIds.assign(forwardedIds_.begin(), forwardedIds_.end());
    // One set takes the EIs of both queries, so an EI with layout and content checked out is
    // listed once.
    std::set<int> eis;
    document.GetLayoutCheckedOutEis(eis);
    document.GetContentCheckedOutEis(eis);
    // The flags speak for the whole give-back: one EI with its content checked out sets the
    // content flag, whatever the other EIs say.
    bool anyContent = false;
    bool anyLayout = false;
    for (const int eiId : eis) {
        giveBack.eiIds.push_back(eiId);
        bool checkedOut = false;
        if (document.IsEiContentCheckedOut(eiId, checkedOut))
            anyContent = anyContent || checkedOut;
        // Reset so that the layout query does not start from the content answer.
        checkedOut = false;
        if (document.IsEiLayoutCheckedOut(eiId, checkedOut))
            anyLayout = anyLayout || checkedOut;
    }
    giveBack.contentCheckedOut = anyContent;
    giveBack.layoutCheckedOut = anyLayout;

    // A give-back that gets no answer is kept and sent again once the server is back.
    int code = 0;
    std::wstring text;
    const ZelPendingGiveBacks::Outcome outcome = ZelPendingGiveBacks::GetInstance().SendOrKeep(giveBack, code, text);
    if (outcome == ZelPendingGiveBacks::Outcome::Refused)
        ThrowSoapException(VySoapException(code, text));
    // There is no answer to take a code from, so ERR_ENGINE is used in its place.
    if (outcome == ZelPendingGiveBacks::Outcome::Unanswered)
        ThrowSoapException(VySoapException(ERR_ENGINE, text));
    // The id is read before the document is closed, because Forget needs it afterwards.
    const int documentId = document.GetDocumentId();
    document.CloseRemovingFolder();
    Forget(documentId);
}

// Unlike PutAllDocuments, this goes on after a failed document: on a VyException the local copy is
// closed and forgotten all the same. It loops over a copy of the map, since documents are
// forgotten along the way.
void ZelDocFromServer::UndoAllDocuments()
{
    const std::map<int, KelDocument> documents = openDocuments_;
    for (const auto& [key, known] : documents) {
        KelDocument document = known;
        const int documentId = document.GetDocumentId();
        try {
            UndoGetDocument(document);
        } catch (const VyException&) {
            document.CloseRemovingFolder();
            Forget(documentId);
        }
    }
}
