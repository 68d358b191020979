// ZelDocFromServer's check-in of a whole document: synchronisation, checks, previews and the put request.

#include "commonZi/ContentManager/ZelDocFromServer.h"

#include "InDesignModel/ContentManager/PlacingImageScope.h"
#include "InDesignModel/Interfaces/IZelContentManager.h"
#include "common/SCErrorTypes.h"
#include "common/VyFile.h"
#include "common/VyFileUtils.h"
#include "common/VyImportImageException.h"
#include "common/VyLogger.h"
#include "common/VySoapException.h"
#include "common/VyTextUtils.h"
#include "common/VyTranslations.h"
#include "common/VyUserRepository.h"
#include "commonZi/ContentManager/ThrowFailedCommand.h"
#include "commonZi/ContentManager/ZelContentManagerUtil.h"
#include "commonZi/ContentManager/ZelContentProcess.h"
#include "commonZi/EiLayoutRows.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/VyZiPageData.h"
#include "commonZi/ZelMergeDoc.h"
#include "commonclient/Content/KelXMLContentFile.h"
#include "commonclient/Presets/VyPresetSync.h"
#include "host/export/PDFPageRecordings.h"
#include "host/objects/InterfacePtr.h"
#include "host/session/ISession.h"
#include "session/ZelLoginData.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCPutDocument.h"
#include "soap/Commands/SCGetDocumentInfo.h"
#include "soap/Commands/SCSyncDocPages.h"
#include "soap/Commands/SCUnlockDocument.h"
#include "soap/Commands/SCUploadFile.h"
#include "soap/Commands/SCVerifyBinaries.h"
#include "soap/Commands/SDEngineSyncPage.h"
#include "soap/Commands/SDInfoSyncDocPages.h"
#include "soap/Commands/SDPresetInfo.h"
#include "soapH.h"

#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <fmt/format.h>
#include <fmt/xchar.h>

namespace {

// Field 3 of a sync answer row is compared with these two. 1 records the row's EI on the document,
// 2 drops that EI and ends the work on the row.
constexpr int kKindCheckIn = 1;
constexpr int kKindRemoveEi = 2;
// The kind handed to AddPagePreview: 1 for the page's main preset, 2 for the entries of the row's
// preset list.
constexpr int kMainPresetKind = 1;
constexpr int kExtraPresetKind = 2;
// The states of a pending file that AddContentFiles acts on. A file in any other state stays out
// of the request.
constexpr int kUploadNow = 1;
constexpr int kListOnly = 2;
constexpr int kPutReadBinary = VyFile::kRead | VyFile::kBinary;

// Gives an empty pointer when there is no session, so callers test the result before they use it.
hs::InterfacePtr<IZelContentManager> QueryPutContentManager()
{
    hs::ISession* session = hs::GetExecutionContextSession();
    if (session == nullptr)
        return hs::InterfacePtr<IZelContentManager>(nullptr, IZelContentManager::kDefaultIID);
    const hs::InterfacePtr<hs::IPMUnknown> workspace(session->QueryWorkspace());
    return hs::InterfacePtr<IZelContentManager>(workspace.get(), IZelContentManager::kDefaultIID);
}

// Failures raised here during the check-in end up in PutDocument, which catches them, cleans up
// and throws again with the failure's code and message.
[[noreturn]] void ThrowInternal(const std::wstring& text)
{
    ThrowSoapException(VySoapException(ERR_ERROR_INTERNO, text));
}

// Missing fonts, then overset text, then the graphic frames' links and the binaries to verify.
void RunCloseOffChecks(KelDocument& document)
{
    // The first check that fails ends the function. The local checks come before the server call,
    // so a document that fails one of them costs no request.
    if (document.HasMissingFonts())
        ThrowInternal(Translate(L"Missing fonts"));
    if (document.HasOversetText())
        ThrowInternal(Translate(L"Overflow texts"));
    std::vector<KelPageItem> frames;
    document.GetPageItems(frames, true, false, true, false);
    // A set, so that a binary shown in several frames is asked about once: frames with binaries 7,
    // 7 and 9 send 7 and 9.
    std::set<int> binaries;
    for (const KelPageItem& frame : frames) {
        if (!frame.IsGraphicFrame())
            continue;
        if (!frame.IsLinkUpToDate())
            ThrowInternal(Translate(L"Missing images"));
        // Frames with no positive binary id and frames with an embedded image have nothing for the
        // server to verify.
        if (frame.GetBinaryId() > 0 && !frame.IsImageEmbedded())
            binaries.insert(frame.GetBinaryId());
    }
    if (binaries.empty())
        return;
    ZelServerCall call;
    SCVerifyBinaries verify;
    for (const int id : binaries)
        verify.AddIntParam0(id);
    // Two outcomes are told apart: a command that failed, and a command that was answered with
    // false for the binaries sent.
    if (!call.Execute(verify, nullptr, true))
        ThrowFailedCommand(verify);
    if (!verify.GetResultBool0())
        ThrowInternal(Translate(L"Binaries not in clossing stage"));
}

// The pending content files: state 1 uploaded when present, state 2 listed only.
void AddContentFiles(IZelContentManager* manager, const std::filesystem::path& temp, SCPutDocument& put)
{
    // Without a manager the request goes out with no content files, and that is not treated as an
    // error.
    if (manager == nullptr)
        return;
    for (const KelXMLContentFile* pending : manager->GetPendingFiles()) {
        const int state = pending->GetState();
        if (state != kUploadNow && state != kListOnly)
            continue;
        SDContentFile record;
        record.SetIntField0(pending->GetType());
        record.SetIntField1(pending->GetObjectId());
        record.SetStringField2(pending->GetPath());
        // A listed-only file carries the flag in field 3 and no upload is tried for it, even if
        // the file lies in the temp folder.
        if (state == kListOnly) {
            record.SetBoolField3(true);
        } else if (IsPlainFileName(pending->GetPath())) {
            // A name that is not one plain component is listed like a missing file.
            const std::wstring path = (temp / pending->GetPath()).wstring();
            // A file that is not on disk is no error. Its record still joins the request, without
            // an upload and without the flag in field 3.
            if (std::filesystem::is_regular_file(path)) {
                // Each file travels in a call of its own, ahead of the put request, which carries
                // just the records. A failed upload ends the check-in before the put is sent.
                ZelServerCall call;
                SCUploadFile upload;
                upload.SetFile(std::make_unique<VyFile>(path, kPutReadBinary, false), "AdjuntoContenido");
                if (!call.Execute(upload, nullptr, true))
                    ThrowInternal(fmt::format(L"Error uploading file: {}", path));
            }
        }
        put.AddContentFile(record);
    }
}

void AddDocumentRecord(KelDocument& document, int documentId, SCPutDocument& put)
{
    std::wstring filePath;
    // A call that fails and a call that gives an empty path are handled alike, as there is no file
    // to attach in either case.
    if (!document.GetFilePath(filePath) || filePath.empty())
        ThrowInternal(fmt::format(L"Error get full path for document Id: {:d}", documentId));
    SDInfoDoc record;
    record.SetIntField0(documentId);
    // The attached file is the one on disk, so the document must be saved before this runs.
    // SynchroniseAndPut does that after the rows and the merge have changed it.
    record.SetAttachedFileField5(new VyFile(filePath, kPutReadBinary, false), "DocumentoInDesign");
    vys__array rows;
    std::vector<KelPage> pages;
    document.GetPages(pages);
    // One row per page, with the page id and its three transient flags, in the order GetPages
    // gives.
    for (const KelPage& page : pages) {
        SDEngineSyncPage row;
        row.SetPageId(page.GetPageId());
        row.SetFlag1(page.GetTransientFlag1());
        row.SetFlag2(page.GetTransientFlag2());
        row.SetFlag3(page.GetTransientFlag3());
        rows.Append(row.GetCompleteRow());
    }
    record.SetItemField22(&rows);
    put.SetDocument(record);
}

void AddEiRecords(KelDocument& document, int documentId, IZelContentManager* manager, SCPutDocument& put)
{
    // Works in two passes: the first finds the checked-out EIs, so that the frames are fetched for
    // those alone, and the second builds a record for each of them.
    std::set<int> eis;
    document.GetEiIds(eis);
    std::set<int> checkedOut;
    for (const int eiId : eis) {
        // Both start as false, so an EI for which a query sets nothing counts as not checked out.
        bool layout = false;
        bool content = false;
        document.IsEiLayoutCheckedOut(eiId, layout);
        document.IsEiContentCheckedOut(eiId, content);
        // Layout or content is enough. An EI with neither checked out is left out of the request.
        if (layout || content)
            checkedOut.insert(eiId);
    }
    // The frames of every EI from one walk of the document: a walk per EI grew with the square of
    // the document's boxes.
    std::map<int, std::vector<KelPageItem>> frames;
    document.GetFramesByEi(checkedOut, frames);
    // Stands in for an EI without frames, so that AddEiLayoutRows is still called for it, with an
    // empty list.
    static const std::vector<KelPageItem> kNoFrames;
    for (const int eiId : checkedOut) {
        bool layout = false;
        bool content = false;
        document.IsEiLayoutCheckedOut(eiId, layout);
        document.IsEiContentCheckedOut(eiId, content);
        SDInfoEI record;
        record.SetIntField0(eiId);
        record.SetBoolField2(layout);
        record.SetBoolField3(content);
        record.SetIntField4(document.GetEiPageId(eiId));
        record.SetIntField5(documentId);
        const int type = document.GetEiType(eiId);
        // Set for an EI outside the layout whose type is above 1: type 2 gets the flag, type 1
        // does not.
        if (!document.IsEiInLayout(eiId) && type > 1)
            record.SetBoolField12(true);
        // Without a manager the record is still sent, but with no exported content.
        if (manager != nullptr)
            manager->ExportEiContent(eiId, record);
        const auto found = frames.find(eiId);
        AddEiLayoutRows(document, eiId, found != frames.end() ? found->second : kNoFrames, record);
        put.AddInfoEI(record);
    }
}

// ": <cause>" of a document save that failed, as the host said it; empty when it said nothing.
std::wstring SaveFailureCause(const KelDocument& document)
{
    const std::wstring& cause = document.GetSaveError();
    return cause.empty() ? std::wstring() : L": the document could not be saved: " + cause;
}

}  // namespace

// Checks a whole document in. It fills the request's header, saves the document and leaves the
// rest to SynchroniseAndPut. Whatever goes wrong there is turned into one VySoapException, thrown
// after the preview files are deleted and, where needed, the server has been asked to unlock the
// document.
void ZelDocFromServer::PutDocument(KelDocument& document, bool keep, bool attachEditorFile)
{
    const int id = document.GetDocumentId();
    // Reset at the start so that the flag speaks of this check-in alone. SynchroniseAndPut sets it
    // when neither the put nor the version query got an answer.
    putOutcomeUnknown_ = false;
    SCPutDocument put;
    put.SetIntParam3(ZelLoginData::GetInstance().GetClientType());
    put.SetBoolParam8(putFlag_);
    StampRequest(put);
    for (const int forwarded : forwardedIds_)
        put.AddIntParam4(forwarded);

    // This save stands outside the try block. Nothing has been synchronised yet, so a failure here
    // leaves neither previews to delete nor an unlock to send.
    if (!document.SaveWithCheckoutMarksCleared())
        ThrowSoapException(VySoapException(ERR_GUARDARDOC, fmt::format(L"Doc Id: {:d}{}", id, SaveFailureCause(document))));

    // Passed by reference, so its value outlives an exception. It is true from the successful sync
    // until the put has gone through.
    bool synchronised = false;
    // The code for failures that bring none of their own, such as a standard exception.
    int code = ERR_ENGINE;
    std::string text;
    try {
        SynchroniseAndPut(document, put, keep, attachEditorFile, synchronised);
        DeletePreviewFiles();
        return;
    } catch (const VySoapException& failure) {
        // A failure without a code never reads as success: the engine would report a check-in.
        code = failure.GetCode().value_or(0) != 0 ? *failure.GetCode() : ERR_ENGINE;
        text = failure.GetMessage();
    } catch (const std::exception& failure) {
        text = failure.what();
    } catch (...) {
        text = TranslateUtf8("Unknown exception");
    }
    // The previews go on the failure path as well, before the exception is thrown.
    DeletePreviewFiles();
    // The sync went through but the put did not, so the server is asked to unlock the document.
    // After a put that went through the flag is false again, and a later failure, for instance
    // while closing, sends no unlock.
    if (synchronised) {
        ZelServerCall call;
        SCUnlockDocument unlock;
        unlock.AddIntParam0(id);
        StampRequest(unlock);
        // The result is not looked at: the caller is to hear of the failure that stopped the
        // check-in, not of a failed unlock.
        call.Execute(unlock, nullptr, false);
    }
    ThrowSoapException(VySoapException(code, text));
}

// Sends the page list, applies the server's answer to the document, runs the checks, merges a
// newer server version, saves, makes the previews and sends the put. The order matters: the checks
// look at the pages after the rows are applied, and the file attached to the put is the one saved
// after the merge.
void ZelDocFromServer::SynchroniseAndPut(KelDocument& document, SCPutDocument& put, bool keep,
                                         bool attachEditorFile, bool& synchronised)
{
    const int id = document.GetDocumentId();
    SDInfoDoc newer;
    bool hasNewer = false;
    std::vector<KelPage> pages;
    document.GetPages(pages);
    {
        // The command lives to the end of this block because its rows are read twice, once to
        // change the document and once to make the previews.
        ZelServerCall call;
        SCSyncDocPages sync;
        sync.SetIntParam0(id);
        sync.SetIntParam1(document.GetVersion());
        for (const KelPage& page : pages) {
            SDInfoSyncDocPages row;
            row.SetIntField1(page.GetPageId());
            row.SetIntField0(page.GetPageNumber());
            row.SetStringField11(page.GetPageString());
            row.SetIntField12(page.GetFolioNumber());
            row.SetBoolField15(true);
            row.SetPageSide(page.GetPageSide());
            // Field 13 is filled just for pages that have an entry in pageValues_.
            if (const auto value = pageValues_.find(page.GetPageId()); value != pageValues_.end())
                row.SetIntField13(value->second);
            sync.AddPage(row);
        }
        sync.SetIntParam3(ZelLoginData::GetInstance().GetClientType());
        sync.SetIntParam5(document.GetSyncValue());
        StampRequest(sync);
        // Cleared before the call so that a failed sync leaves no EI id from an earlier document
        // behind. With 0, AttachEditorDocument does nothing.
        editorEiId_ = 0;
        if (!call.Execute(sync, nullptr, false))
            ThrowFailedCommand(sync);
        // From here on a failure makes PutDocument send the unlock, so this must directly follow
        // the successful call.
        synchronised = true;
        editorEiId_ = sync.GetResultInt3();
        // The record in newer is used further down only when this returns true.
        hasNewer = sync.GetServerDocument(newer);

        bool runChecks = false;
        const int rows = sync.GetResultCount0();
        for (int i = 0; i < rows; ++i) {
            SDInfoSyncDocPages row;
            if (!sync.GetSyncPage(i, row))
                continue;
            // A row that could be read goes back with the put, including rows that just remove an
            // EI and rows whose page is not found in the document.
            put.AddSyncAnswerRow(row);
            if (row.GetIntField3() == kKindRemoveEi) {
                document.RemoveEiInfo(row.GetIntField4());
                continue;
            }
            // Field 0 counts pages from 1 while GetPageByIndex counts from 0, so a row with 1
            // means page index 0.
            KelPage page(document.GetPageByIndex(row.GetIntField0() - 1));
            if (page.IsValid()) {
                const int old = page.GetPageId();
                // The page's EI is dropped only if the page had an id and the server gives it
                // another. Page 40 with EI 7 that becomes page 52 yields 7; a page with id 0, or
                // one that keeps its id, yields 0. It is read here because the block below
                // overwrites the page's values.
                const int oldEi = old != 0 && old != row.GetIntField1() ? page.GetEiId() : 0;
                {
                    // The inner block ends the life of data before RemoveEiInfo is called for the
                    // former EI.
                    VyZiPageData data(page);
                    data.SetPageId(row.GetIntField1());
                    data.SetEiId(row.GetIntField20());
                }
                if (oldEi != 0)
                    document.RemoveEiInfo(oldEi);
            }
            // This does not depend on the page: the EI is recorded on the document even if the
            // row's page index found nothing.
            if (row.GetIntField3() == kKindCheckIn) {
                document.SetEiInfo(row.GetIntField4(), row.GetIntField20(), row.GetIntField1(), true, true);
                document.SetEiText(row.GetIntField4(), row.GetStringField5());
            }
            if (row.GetBoolField16() && page.IsValid()) {
                // An image that cannot be imported ends the check-in with the same message that
                // RunCloseOffChecks gives for an outdated link.
                try {
                    const PlacingImageScope placing;
                    page.ImportFiles(true, true);
                } catch (const VyImportImageException&) {
                    ThrowInternal(Translate(L"Missing images"));
                }
            }
            // One row that asks for the checks is enough. They run once, after the loop, because a
            // later row may still import files into its page.
            runChecks = runChecks || row.GetBoolField19();
        }
        if (runChecks)
            RunCloseOffChecks(document);

        // Called when every row has been applied, so that the pages already carry the ids the
        // server gave.
        document.UpdateEisFromFrames();
        // The merge follows the checks, so a document that fails them is left unmerged.
        if (hasNewer) {
            ZelMergeDoc merge;
            if (!merge.MergeDownloadedDocument(newer, document))
                ThrowInternal(fmt::format(L"Error merging document Id: {:d}", id));
        }
        // The second save. The rows, the imports and the merge have changed the document since
        // PutDocument saved it, and AddDocumentRecord attaches the file on disk.
        if (!document.SaveWithCheckoutMarksCleared())
            ThrowInternal(fmt::format(L"Error saving document Id: {:d}{}", id, SaveFailureCause(document)));

        const std::wstring pdfFolder = UserRepository().GetPDFPath();
        // A page's PDFs (one per preset) are drawn from one drawing of the page.
        const hs::PDFPageRecordings recordings;
        // The second pass over the same answer. It comes after the merge, so the previews show the
        // pages as they are checked in. Pages are looked up again by their index.
        for (int i = 0; i < rows; ++i) {
            SDInfoSyncDocPages row;
            if (!sync.GetSyncPage(i, row) || row.GetBoolField10())
                continue;
            const KelPage page(document.GetPageByIndex(row.GetIntField0() - 1));
            if (!page.IsValid())
                continue;
            VyPresetSync presets;
            const int mainPreset = row.GetIntField6();
            // An empty filter lets every preset through. A filter holding 3 and 5 lets just those
            // two through, here and for the extra presets below.
            if (presetFilter_.empty() || presetFilter_.contains(mainPreset)) {
                if (!presets.InstallPreset(mainPreset, row.GetStringField7(), row.GetIntField8()))
                    ThrowSoapException(VySoapException(ERR_INDESIGN, presets.GetErrorText()));
                // A preset must be installed before a preview is made with it. The final false
                // marks the main preset; the extra ones pass true.
                AddPagePreview(put, pdfFolder, id, kMainPresetKind, page, mainPreset, row.GetStringField7(),
                               row.GetStringField9(), false);
            }
            const int extras = row.GetPresetCount();
            // The extra presets are handled even when the filter has left out the main one. Their
            // previews share string field 9 of the page's row.
            for (int k = 0; k < extras; ++k) {
                SDPresetInfo extra;
                if (!row.GetPreset(k, extra))
                    continue;
                const int presetId = extra.GetIntField0();
                if (!presetFilter_.empty() && !presetFilter_.contains(presetId))
                    continue;
                if (!presets.InstallPreset(presetId, extra.GetStringField1(), extra.GetIntField2()))
                    ThrowSoapException(VySoapException(ERR_INDESIGN, presets.GetErrorText()));
                AddPagePreview(put, pdfFolder, id, kExtraPresetKind, page, presetId, extra.GetStringField1(),
                               row.GetStringField9(), true);
            }
        }
    }

    const std::filesystem::path temp(UserRepository().GetTempPath());
    {
        // The block destroys the process object before the frame previews are made in the same
        // temp folder. That folder is also where AddContentFiles looks for the pending files.
        ZelContentProcess process(document.GetUIDRef(), temp.wstring());
        process.ProcessDocument();
    }
    document.MakeFramePreviews(temp.wstring());

    const hs::InterfacePtr<IZelContentManager> managerHolder = QueryPutContentManager();
    IZelContentManager* manager = managerHolder.get();
    AddContentFiles(manager, temp, put);
    AddDocumentRecord(document, id, put);
    put.SetIntParam7(document.GetSyncValue());
    put.SetBoolParam5(keep);
    AddEiRecords(document, id, manager, put);
    AddBinaryRelations(document, put);
    if (attachEditorFile)
        AttachEditorDocument(document, put);

    // The version the check-in starts from, taken before the put so that a lost answer can be
    // judged against it.
    const int fetchedVersion = document.GetVersion();
    ZelServerCall call;
    int storedVersion = 0;
    if (call.Execute(put, nullptr, false)) {
        SDInfoDoc answer;
        // Stays 0 if the answer holds no document record. In that case a kept document keeps the
        // version it has.
        if (put.GetInfoDoc(answer))
            storedVersion = answer.GetIntField1();
    } else if (put.GetErrorCode() != 0) {
        // A nonzero error code is taken as the server's own answer, so the version is not asked
        // for.
        ThrowFailedCommand(put);
    } else {
        // No answer: the server may have stored the check-in all the same. Its current version says.
        const std::optional<int> version = ServerVersion(id);
        // With a starting version of 4, a server that reports 5 has stored the check-in, and one
        // that reports 4 has not. If the query fails too, nothing is known.
        if (!version || *version <= fetchedVersion) {
            // True only if the version query also failed. When the server reports the starting
            // version or a lower one, the put is known not to have been stored and the flag stays
            // false.
            putOutcomeUnknown_ = !version;
            ThrowFailedCommand(put);
        }
        VyLogger::GetInstance().Log(
            VyLogLevel::kWarn,
            fmt::format("the answer to the check-in of document {} was lost; the server holds it as version {}", id,
                        *version));
        // From here on the check-in is treated like one that was answered.
        storedVersion = *version;
    }
    // The put has gone through, so a failure in the closing steps below must no longer make
    // PutDocument send an unlock.
    synchronised = false;
    // A kept document stays open and takes over the stored version, which the next sync sends and
    // the next put is judged against. A document that is not kept is closed and forgotten.
    if (keep) {
        if (storedVersion != 0) {
            document.SetVersion(storedVersion);
            document.SaveDocData();
        }
        return;
    }
    document.CloseRemovingFolder();
    Forget(id);
}

// An empty result means that the call failed, which the caller must tell apart from an old version
// number.
std::optional<int> ZelDocFromServer::ServerVersion(int documentId) const
{
    SCGetDocumentInfo info;
    info.SetIntParam0(documentId);
    ZelServerCall call;
    if (!call.Execute(info, nullptr, false))
        return std::nullopt;
    return info.GetResultInt2();
}

// Loops over a copy of the map, because PutDocument closes each document and calls Forget for it
// while the loop is still running. A failure ends the loop, and the documents after it are not
// tried.
void ZelDocFromServer::PutAllDocuments()
{
    const std::map<int, KelDocument> documents = openDocuments_;
    for (const auto& [documentId, known] : documents) {
        KelDocument document = known;
        PutDocument(document, false, true);
    }
}

// A frame can yield two records. Binary 90 in a frame of EI 12 on page 30 gives (12, 90, 1) and
// (30, 90, 0), where field 2 tells an EI relation (1) from a page relation (0). Frames with no
// positive binary id yield none.
void ZelDocFromServer::AddBinaryRelations(KelDocument& document, SCPutDocument& put)
{
    std::vector<KelPageItem> frames;
    document.GetPageItems(frames, true, false, true, true);
    for (const KelPageItem& frame : frames) {
        const int binaryId = frame.GetBinaryId();
        if (binaryId <= 0)
            continue;
        if (const int eiId = frame.GetEiId(); eiId != 0) {
            SDBinaryRelationInfo record;
            record.SetIntField0(eiId);
            record.SetIntField1(binaryId);
            record.SetIntField2(1);
            put.AddBinaryRelation(record);
        }
        KelPage page;
        // A frame for which no page is found gets no page relation, while its EI relation stands.
        if (frame.GetPage(page)) {
            SDBinaryRelationInfo record;
            record.SetIntField0(page.GetPageId());
            record.SetIntField1(binaryId);
            record.SetIntField2(0);
            put.AddBinaryRelation(record);
        }
    }
}

// Adds the editor file of the EI that the last sync named. Neither an EI id of 0 nor a file that
// cannot be generated counts as an error; the check-in then goes out without the file.
void ZelDocFromServer::AttachEditorDocument(KelDocument& document, SCPutDocument& put)
{
    if (editorEiId_ == 0)
        return;
    ZelContentManagerUtil util(document, editorEiId_);
    if (!util.GenerateEditorFileDocument())
        return;
    const std::wstring path = util.GetArchivePath();
    put.AddEditorFile(std::make_unique<VyFile>(path, kPutReadBinary, false), "EIEditorDoc", {});
    AddEditorFile(path);
}
