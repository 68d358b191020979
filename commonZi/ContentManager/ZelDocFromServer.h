#pragma once
// The engine commands' worker for the documents of the server they work on.

#include "commonZi/KelDocument.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class KelPage;
class SCGetDocuments;
class SCPutDocument;
class SoapCommand;

/**
    Fetches the documents an engine command needs (by page, document or EI id) into the local
    repository and opens them, registers a locally made document as a new system document, finds
    pages, closes documents and gives them back to the server unchanged. One object per command;
    the documents it knows are wrappers (dropping one neither opens nor closes it). Failures are
    VySoapException. Main thread only.
*/
class ZelDocFromServer
{
public:
    ZelDocFromServer() = default;
    /** Reset: forgets the documents (closes none) and deletes the made and editor files. */
    virtual ~ZelDocFromServer();
    ZelDocFromServer(const ZelDocFromServer&) = delete;
    ZelDocFromServer& operator=(const ZelDocFromServer&) = delete;

    void AddPageId(int pageId) { pageIds_.insert(pageId); }
    void AddDocumentId(int documentId);
    void AddEiId(int eiId) { eiIds_.insert(eiId); }
    void AddForwardedId(int id) { forwardedIds_.insert(id); }
    void AddPresetFilterId(int presetId) { presetFilter_.insert(presetId); }
    void SetPageValue(int pageId, int value) { pageValues_[pageId] = value; }
    void SetTransactionId(int id) { transactionId_ = id; }
    void SetUserId(int id) { userId_ = id; }
    void SetPutFlag(bool flag) { putFlag_ = flag; }
    void SetNonOwnedTransaction(bool flag) { nonOwnedTransaction_ = flag; }
    /** The EI whose editor file goes with the check-in (0 = none). */
    void SetEditorEiId(int eiId) { editorEiId_ = eiId; }
    /** Files made for a preview or a check-in; Reset deletes them. */
    void AddMadeFile(const std::wstring& path) { madeFiles_.push_back(path); }
    void AddEditorFile(const std::wstring& path) { editorFiles_.push_back(path); }

    /** Downloads the wanted documents into the page folder of the smallest id of the first
        non-empty set (pages, documents, EIs) and opens them with their values and EI records;
        the flags go to the server unchanged. Documents opened before a failing row stay known. A
        downloaded file that does not open is damaged: it and the documents after it are given back
        and their files removed, and the failure names the document and its version. */
    void GetDocuments(bool flag1, bool flag2, bool flag3, bool flag4);
    /** The first page of the open document whose side is 2 (bit 0 of the flag set) or 3 (clear),
        else its first page; throws when the document is not open. */
    void GetPage(int documentId, int sideFlag, KelPage& page) const;
    /** Registers the document and its pages on the server and saves it into the repository. */
    void ImportDocument(KelDocument& document, int value1, int value2);
    /** Closes the open document (removing its folder or deleting its file), releases its contents
        and forgets it. */
    void CloseDocument(int documentId, bool removeFolder);
    void CloseAllDocuments(bool removeFolder);
    /** Gives the document back unchanged and closes it; a refusal throws and leaves it open. */
    void UndoGetDocument(KelDocument& document);
    /** UndoGetDocument for each known document, closing and forgetting it anyway on a VyException. */
    void UndoAllDocuments();
    /** Forgets the documents without closing them; deletes the made and editor files. */
    void Reset();

    const std::map<int, KelDocument>& GetOpenDocuments() const { return openDocuments_; }

    /** Checks the document in: save, page synchronisation, close-off checks, merge of a newer
        server version, page previews, content processing, content-file upload and the put request.
        Every failure after the synchronisation sends the unlock request first; nothing ends a
        failed check-in normally. A put request that got no answer is a check-in the server may have
        stored: the server's current version of the document decides, and a version above the one
        fetched is a check-in done; when that cannot be asked either, the failure leaves
        PutOutcomeUnknown set. With keep the document stays open with the new version, else it is
        closed, its folder removed and its contents released. */
    void PutDocument(KelDocument& document, bool keep, bool attachEditorFile);
    /** PutDocument (not kept, with the editor file) for every known document in ascending id; the
        first failure propagates. */
    void PutAllDocuments();
    /** Whether a failed check-in may have been stored: its put request and the question of the
        server's version after it both went unanswered. */
    bool PutOutcomeUnknown() const { return putOutcomeUnknown_; }
    /** One binary relation record per frame with a binary: to its EI and to its page. */
    static void AddBinaryRelations(KelDocument& document, SCPutDocument& put);
    /** The editor file of the synchronisation's editor EI, when there is one and it was written. */
    void AttachEditorDocument(KelDocument& document, SCPutDocument& put);

    /** Exports the page with the preset (the host's default preset when the name is empty) to its
        preview name in the PDF folder; the path, or empty when the export failed (`failure`, when
        given, then says why). */
    std::wstring MakePagePreviewPdf(const std::wstring& basePath, const KelPage& page, const std::wstring& presetName,
                                    const std::wstring& text, double& width, double& height, int presetId,
                                    bool extraPreset, std::wstring* failure = nullptr) const;
    /** Appends the page's preview record of the kind and, for a main preset with the optimiser
        set, the record of its low-resolution copy. A PDF or copy that cannot be made fails the
        check-in with its cause; nothing of a copy cut short stays. */
    void AddPagePreview(SCPutDocument& put, const std::wstring& basePath, int documentId, int kind,
                        const KelPage& page, int presetId, const std::wstring& presetName,
                        const std::wstring& text, bool extraPreset);
    /** Exports the pages of the open document with their print presets, merges them into one PDF
        and uploads it; the file name of the preview. Earlier made and editor files are deleted
        first; the known documents stay known (a failure after it still gives them back). Every
        failure names its cause; a preview file cut short does not stay. */
    std::wstring MakeDocumentPreviewToUser(int documentId, int value);
    std::wstring MakeDocumentPreviewToUser(int documentId) { return MakeDocumentPreviewToUser(documentId, 0); }

private:
    /** The non-owned-transaction mark, and the transaction when there is one. */
    void StampRequest(SoapCommand& command) const;
    /** The EI records of the answer's EI list whose document is the given one. */
    static void StoreEiRecords(const SoapCommand& command, KelDocument& document, int documentId);
    /** After a fetch that got no answer: the undo of the whole fetch (no EI ids, the fetch's
        transaction), since the server may have checked the documents out. Never throws; a refusal
        is logged. */
    void UndoFailedFetch() const noexcept;
    /** The undo of the EIs' documents, or of the whole fetch without EIs, stamped as the fetch
        was; a refusal or a failure to send it is logged with the kind of fetch. Never throws. */
    void SendFetchUndo(const std::vector<int>& eiIds, const char* fetch) const noexcept;
    /** After a row whose file does not open: the undo of the documents of that row and the rows
        after it (by their EIs; the whole fetch when they have none) and their downloaded files
        removed. Never throws; a refusal is logged. */
    void GiveBackUnopened(const SCGetDocuments& command, const std::filesystem::path& folder, int firstRow) const noexcept;
    /** Releases the document's contents in the session's content manager and forgets it. */
    void Forget(int documentId);
    /** The check-in's steps from the page synchronisation on; sets synchronised once it succeeded. */
    void SynchroniseAndPut(KelDocument& document, SCPutDocument& put, bool keep, bool attachEditorFile,
                           bool& synchronised);
    /** The server's current version of the document; none when it did not answer. */
    std::optional<int> ServerVersion(int documentId) const;
    /** Deletes the preview files attached to a put request. */
    void DeletePreviewFiles();
    /** Deletes the made and editor files (Reset without forgetting the documents). */
    void DeleteKeptFiles();

    std::set<int> pageIds_;
    std::set<int> documentIds_;
    std::set<int> forwardedIds_;
    std::set<int> presetFilter_;
    std::vector<std::wstring> madeFiles_;
    std::map<int, int> pageValues_;
    std::map<int, KelDocument> openDocuments_;
    std::set<int> eiIds_;
    int transactionId_ = 0;
    int userId_ = 0;
    bool putFlag_ = false;
    bool nonOwnedTransaction_ = false;
    int editorEiId_ = 0;
    std::vector<std::wstring> editorFiles_;
    // Files attached to the put request being built; deleted once it has been sent or given up.
    std::vector<std::wstring> previewFiles_;
    bool putOutcomeUnknown_ = false;
};
