/*
 * Fetches documents from the server into a local folder, opens them and stamps them with the
 * version, preview and EI data of the reply. Ids are collected first, then GetDocuments sends one
 * request for all of them and works through the reply row by row. When no answer arrives or a file
 * does not open, an undo goes out through ZelPendingGiveBacks before the error is thrown.
 * Afterwards GetPage finds a page in an open document, and the closing methods dispose of the
 * local files and drop the cached contents and the handles.
 */
#include "commonZi/ContentManager/ZelDocFromServer.h"

#include "InDesignModel/Interfaces/IZelContentManager.h"
#include "common/SCErrorTypes.h"
#include "common/VyFileUtils.h"
#include "common/VyLogger.h"
#include "common/VySoapException.h"
#include "common/VyTranslations.h"
#include "common/VyUserRepository.h"
#include "commonZi/ContentManager/ThrowFailedCommand.h"
#include "commonZi/ContentManager/ZelPendingGiveBacks.h"
#include "commonZi/KelPage.h"
#include "commonZi/ServerTypeCodes.h"
#include "host/objects/InterfacePtr.h"
#include "host/session/ISession.h"
#include "session/KelRepositorioLocal.h"
#include "session/SoapUserContext.h"
#include "session/ZelLoginData.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCGetDocuments.h"
#include "soap/Commands/SCUndoGetDocuments.h"
#include "soap/Commands/SDArrayInfoEI.h"
#include "soap/Commands/SDInfoEI.h"

#include <filesystem>
#include <set>

#include <fmt/format.h>
#include <fmt/xchar.h>

namespace {

// Side codes of a page.
constexpr int kFetchRightSide = 2;
constexpr int kFetchLeftSide = 3;

}  // namespace

ZelDocFromServer::~ZelDocFromServer()
{
    // A file that cannot be removed must not end the program from a destructor.
    try {
        Reset();
    } catch (const std::filesystem::filesystem_error&) {
    }
}

void ZelDocFromServer::AddDocumentId(int documentId)
{
    documentIds_.insert(documentId);
}

void ZelDocFromServer::StampRequest(SoapCommand& command) const
{
    command.SetNonOwnedTransaction(nonOwnedTransaction_);
    // Zero means that no transaction was given, and the command then keeps its own default.
    if (transactionId_ != 0)
        command.SetTransaction2(transactionId_);
}

void ZelDocFromServer::StoreEiRecords(const SoapCommand& command, KelDocument& document, int documentId)
{
    SDArrayInfoEI list;
    if (!command.GetArrayInfoEI(list))
        return;
    const int count = list.GetInfoEICount();
    for (int i = 0; i < count; ++i) {
        SDInfoEI ei;
        // The reply has one EI list for all its documents, so each call picks out its own: with
        // EIs of documents 7 and 9 in the list, the call for 7 skips those of 9.
        if (!list.GetInfoEI(i, ei) || ei.GetIntField5() != documentId)
            continue;
        const int eiId = ei.GetIntField0();
        // Mind the order of the flags: BoolField3 comes before BoolField2 here. Below, BoolField1
        // goes to both checkouts, paired with BoolField2 for the layout and BoolField3 for the
        // content.
        document.SetEiInfo(eiId, ei.GetIntField20(), ei.GetIntField4(), ei.GetBoolField3(), ei.GetBoolField2());
        document.SetEiLayoutCheckout(eiId, ei.GetBoolField1(), ei.GetBoolField2());
        document.SetEiContentCheckout(eiId, ei.GetBoolField1(), ei.GetBoolField3());
        document.SetEiType(eiId, ei.GetIntField11());
    }
}

void ZelDocFromServer::GetDocuments(bool flag1, bool flag2, bool flag3, bool flag4)
{
    SCGetDocuments command;
    for (const int id : pageIds_)
        command.AddIntParam0(id);
    for (const int id : documentIds_)
        command.AddIntParam1(id);
    for (const int id : eiIds_)
        command.AddIntParam2(id);
    const KelRepositorioLocal repository = UserRepository();
    // The context receives this folder for the attachments and the rows below name files relative
    // to it, so both uses must keep the same path.
    const std::filesystem::path folder(command.GetFolder(repository));
    command.SetBoolParam3(flag1);
    command.SetBoolParam4(flag2);
    command.SetBoolParam5(flag3);
    command.SetBoolParam8(flag4);
    command.SetIntParam6(ZelLoginData::GetInstance().GetClientType());
    StampRequest(command);
    for (const int id : forwardedIds_)
        command.AddIntParam7(id);
    if (userId_ != 0)
        command.SetUserId(userId_);

    SoapUserContext context;
    context.SetAttachmentFolder(folder.wstring());
    ZelServerCall call;
    if (!call.Execute(command, &context, true)) {
        // No answer (a cut download, a lost connection): the server may have checked the documents
        // out all the same. Give the whole fetch back before reporting the failure.
        if (command.GetErrorCode() == 0)
            UndoFailedFetch();
        ThrowFailedCommand(command);
    }

    const int rows = command.GetResultCount0();
    for (int i = 0; i < rows; ++i) {
        SCGetDocuments::SDGDInfoDoc row;
        if (!command.GetGDInfoDoc(i, row))
            ThrowSoapException(VySoapException(ERR_ERROR_INTERNO));
        const int documentId = row.GetIntField0();
        const std::wstring name = row.GetFileNameField2();
        if (name.empty())
            ThrowSoapException(VySoapException(ERR_ABRIRDOC, std::to_wstring(documentId)));
        const std::wstring path = (folder / name).wstring();
        KelDocument document;
        if (!document.Open(path, true)) {
            // A damaged download: neither it nor the documents after it are opened, so nothing
            // would give them back. They go back now and their files go.
            GiveBackUnopened(command, folder, i);
            ThrowSoapException(VySoapException(
                ERR_ABRIRDOC, fmt::format(L"Document Id: {:d}, version {:d}: the downloaded file is damaged and "
                                          L"cannot be opened",
                                          documentId, row.GetIntField1())));
        }
        // Filed by document id, so a second row with the same id would replace the earlier handle.
        // Forget removes the entry again.
        openDocuments_[documentId] = document;
        document.SetDocumentId(documentId);
        document.SetVersion(row.GetIntField1());
        document.SetSyncValue(row.GetIntField3());
        document.SetBinaryEiLink(row.GetIntField4());
        document.SetPreviewResolution(row.GetIntField5());
        document.SetPreviewScale(row.GetIntField6());
        document.SetPreviewFixedWidth(row.GetIntField7());
        // The old EI records must go before the new ones are stored; clearing later would wipe
        // what the reply has just supplied. SaveDocData comes last so that it follows all the
        // values set here.
        document.ClearEiInfos();
        StoreEiRecords(command, document, documentId);
        document.UnlockAllFrames();
        document.SaveDocData();
    }
}

// Covers the rows from firstRow to the end. With five rows and row 2 damaged, rows 2, 3 and 4 lose
// their files and are given back, while 0 and 1 are already open and stay so.
void ZelDocFromServer::GiveBackUnopened(const SCGetDocuments& command, const std::filesystem::path& folder,
                                        int firstRow) const noexcept
{
    try {
        std::set<int> documents;
        for (int i = firstRow; i < command.GetResultCount0(); ++i) {
            SCGetDocuments::SDGDInfoDoc row;
            if (!command.GetGDInfoDoc(i, row))
                continue;
            documents.insert(row.GetIntField0());
            const std::wstring name = row.GetFileNameField2();
            // With an error code the removal does not throw, so a file that is locked or already
            // gone cannot keep the undo from being sent.
            std::error_code ignored;
            if (IsPlainFileName(name))
                std::filesystem::remove(folder / name, ignored);
        }
        // The undo names a document by its EIs; without any it gives back the whole fetch.
        std::vector<int> eiIds;
        SDArrayInfoEI list;
        if (command.GetArrayInfoEI(list)) {
            for (int i = 0; i < list.GetInfoEICount(); ++i) {
                SDInfoEI ei;
                if (list.GetInfoEI(i, ei) && documents.contains(ei.GetIntField5()))
                    eiIds.push_back(ei.GetIntField0());
            }
        }
        SendFetchUndo(eiIds, "damaged");
    } catch (...) {
        VyLogger::GetInstance().Log(VyLogLevel::kError, "the undo of a damaged document fetch could not be sent");
    }
}

void ZelDocFromServer::UndoFailedFetch() const noexcept
{
    // The empty list gives back the whole fetch, which fits here because the call failed before
    // any of its documents was opened.
    SendFetchUndo({}, "failed");
}

void ZelDocFromServer::SendFetchUndo(const std::vector<int>& eiIds, const char* fetch) const noexcept
{
    ZelPendingGiveBacks::GiveBack giveBack;
    // Carries the same transaction and forwarded ids as the request, so that the undo refers to
    // the same fetch.
    giveBack.eiIds = eiIds;
    giveBack.transactionId = transactionId_;
    giveBack.nonOwnedTransaction = nonOwnedTransaction_;
    giveBack.forwardedIds.assign(forwardedIds_.begin(), forwardedIds_.end());
    int code = 0;
    std::wstring text;
    // The outcome is only logged, not returned: both callers go on to throw the error that made
    // the undo necessary, and that is the one the user should see.
    switch (ZelPendingGiveBacks::GetInstance().SendOrKeep(giveBack, code, text)) {
    case ZelPendingGiveBacks::Outcome::Answered:
        return;
    case ZelPendingGiveBacks::Outcome::Refused:
        VyLogger::GetInstance().Log(VyLogLevel::kError, fmt::format("the undo of a {} document fetch was not accepted", fetch));
        return;
    case ZelPendingGiveBacks::Outcome::Unanswered:
        VyLogger::GetInstance().Log(VyLogLevel::kError, fmt::format("the undo of a {} document fetch could not be sent", fetch));
        return;
    }
}

void ZelDocFromServer::GetPage(int documentId, int sideFlag, KelPage& page) const
{
    const KelDocument document = KelDocument::FindOpenDocument(documentId, kPageDocumentType);
    if (!document.IsValid())
        ThrowSoapException(VySoapException(ERR_ERROR_INTERNO, Translate(L"Document page not found")));
    std::vector<KelPage> pages;
    document.GetPages(pages);
    if (pages.empty())
        ThrowSoapException(VySoapException(ERR_ERROR_INTERNO, Translate(L"Document page not found")));
    // Only the lowest bit counts: 5 asks for the right side (2) and 4 for the left (3). If no page
    // has that side, the first page is returned, so a document with pages yields one for either
    // flag.
    const int side = (sideFlag & 1) != 0 ? kFetchRightSide : kFetchLeftSide;
    for (const KelPage& candidate : pages) {
        if (candidate.GetPageSide() == side) {
            page = candidate;
            return;
        }
    }
    page = pages.front();
}

// Without a session or content manager only the handle is dropped; a document id that is not in
// the map does no harm.
void ZelDocFromServer::Forget(int documentId)
{
    if (hs::ISession* session = hs::GetExecutionContextSession()) {
        const hs::InterfacePtr<hs::IPMUnknown> workspace(session->QueryWorkspace());
        if (const hs::InterfacePtr<IZelContentManager> manager(workspace.get(), IZelContentManager::kDefaultIID); manager)
            manager->ReleaseDocument(documentId);
    }
    openDocuments_.erase(documentId);
}

void ZelDocFromServer::CloseDocument(int documentId, bool removeFolder)
{
    KelDocument document = KelDocument::FindOpenDocument(documentId, kPageDocumentType);
    if (document.IsValid()) {
        if (removeFolder)
            document.CloseRemovingFolder();
        else
            document.CloseDeletingFile();
    }
    // Runs even when the document was not found open, so that the contents and handle of one
    // closed elsewhere are released too.
    Forget(documentId);
}

void ZelDocFromServer::CloseAllDocuments(bool removeFolder)
{
    // Goes by the requested ids and not by openDocuments_, from which Forget erases during the
    // loop. A document fetched only through a page or EI id is therefore not closed here unless
    // its id was added as well.
    for (const int id : documentIds_)
        CloseDocument(id, removeFolder);
}

// Drops the handles before the files are deleted. The collected ids stay, so another GetDocuments
// would ask for them again.
void ZelDocFromServer::Reset()
{
    openDocuments_.clear();
    DeleteKeptFiles();
}

void ZelDocFromServer::DeleteKeptFiles()
{
    for (auto* files : {&madeFiles_, &editorFiles_}) {
        for (const std::wstring& file : *files) {
            // This form of remove throws when it fails. The list is then not cleared, and a later
            // call can try again, with the exists check passing over files that are already gone.
            if (std::filesystem::exists(file))
                std::filesystem::remove(file);
        }
        files->clear();
    }
}
