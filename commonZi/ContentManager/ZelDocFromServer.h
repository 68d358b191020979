#pragma once
// The engine commands' worker for the documents of the server they work on.

#include "commonZi/KelDocument.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class KelPage;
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
        the flags go to the server unchanged. Documents opened before a failing row stay known. */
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

private:
    /** The non-owned-transaction mark, and the transaction when there is one. */
    void StampRequest(SoapCommand& command) const;
    /** The EI records of the answer's EI list whose document is the given one. */
    static void StoreEiRecords(const SoapCommand& command, KelDocument& document, int documentId);
    /** Releases the document's contents in the session's content manager and forgets it. */
    void Forget(int documentId);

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
};
