#pragma once
// The simulated content server's document store: stand-in documents served, taken back and kept
// per version.

#include <cstddef>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "testing/SimAnswer.h"
#include "testing/SimRequest.h"
#include "testing/docstore/SimStoredDocument.h"

class SimulatedServer;

namespace hs {
class DocBuilder;
}

/**
    Keeps system documents as stand-in document files and answers the document commands from
    them once attached to a SimulatedServer (a script or answer set for a code wins over the store):

    - 172 (get documents): the documents named by page, document or EI id, each file as a DIME
      attachment in its row (id, version, file, sync value 0, link 0, 72 dpi, scale 1000, width 0),
      and the EI list of those documents (layout and content checked out as each EI says); a fetch
      with a flag set locks the documents and notes the request's transaction. No document found: error 1 "Document not found".
    - 253 (undo get documents): clears the marks of the documents holding the sent EIs, or, when
      none is sent, of those fetched in the request's transaction.
    - 53 (synchronise pages): one row per sent page (number, page id, kind 0, field 10 true, field
      19 as SetCloseOffChecks says, field 20 the page's EI); a page sent without an id gets a new one.
      A page given presets (SetPagePresets) asks for its previews: field 10 false, its main preset
      in fields 6 to 8 (id, name, version), the preview text in 9, its extra presets in 14.
      The rows are kept for the check-in.
    - 180 (put document): the attached "DocumentoInDesign" file becomes the next version, the pages
      become those of the last synchronisation, and the page rows, EI records and attachments are
      kept in the document's `puts` (with the put's content-file records); answered with the document record (id, new version). A check-in
      not kept clears the mark.
    - 74 (unlock document): clears the marks of the sent document ids.
    - 52 (register document pages): a new document (id above every stored one, version 0, no file
      until its first check-in, checked out) named as sent, with one page per sent row (its sent
      page id, or a new one when it sends none) and one new EI per sent EI row; answered with its record (page rows in field 7), the
      EI list of its new EIs and the created-EI rows (sent id, 0, new id, -, type).
    - 187 (download virtual path): the file kept under the sent virtual path id, as an attachment.
    - 294 (register document boxes): one new EI of the sent document per sent row (on the row's
      page, of the type of the EI whose id the row sends), answered with the created-EI rows (sent
      id, new id, new id, -, type) and the EI list of the new EIs.
    - 57 (delete objects) of editorial items (slot 0 = 6): the EIs of the ids of slot 1 leave
      their documents (as the registration of pasted boxes is undone); of documents (7): the
      related editor documents of those ids go, with their files.
    - 112 (schema and content): the content and schema set for the sent EI id; error 1 "Editorial
      item not found" for another.
    - 283 (create related editor document): the sent page document gets a new editor document id
      (from 7001), answered with it and the second value 5.
    - 284 (upload editor document): the attached "EIEditorDoc" file becomes the editor file of the
      page document whose editor document id is sent.
    - 277 (upload file): the attached file is kept (Uploads).
    - 55 (preferences), once a preference was set: the simulated server's default preferences
      with the values set here.
    - 113 (get presets): the preset of parameter 0 (id, name, version and, unless parameter 1
      asks for the row only, its file); no row for a preset not kept. 114 (set presets): keeps the
      sent file under the sent id (a new id for 0) and name, its version one above the last.
    - 240 (page print preset): the main preset of the page of parameter 0 (id, name, version,
      text in 5); error 1 "Page preset not found" for a page without one.
    - 239 (upload document preview): the "DocumentPreview" file kept under its name (the request
      carries no other: "DocumentPreview").
    - 49 (download a document's file) of kind 10: the editor file of the related editor document
      sent in parameter 2, as an attachment named as parameter 0 asks; another kind is not answered
      here. No such editor document: error 1 "Editor document not found".
    - 48 (check out): the documents holding the sent page ids (slot 3) or EI ids (slot 4), one
      document record each (id, version, file name, type 1, local name, page rows in field 7, EI
      rows in field 8, 72 dpi, scale 1000); an editing check-out (slot 0 false) marks them checked
      out. No document found: error 4 "Page does not exist.".
    - 49 (download a document's file) of kind 1: the current version of the document whose file
      name is sent in parameter 0, as an attachment of that name; no such document: not answered
      here.
    - 50 (check in): the last "PaginaInDesign" upload (277) becomes the next version of the
      document of the sent record (slot 1, field 0), the pages become those of the last
      synchronisation, the check-in is kept in the document's `puts` (EI records of slot 10,
      previews of slot 12, page rows of slot 13, the PDFs uploaded since the document file) and the
      mark is cleared; answered with the document record (id, new version, type). No document:
      error 9 "Document does not exist."; no uploaded document file: error 2 "File does not exist.".
    - 109 (download a version): version slot 1 of document slot 0 as an attachment, data slot 2
      the name to keep it under ("<stem>_v<version>"); error 46 "Invalid version." for a version
      the store does not have.

    Locks, as a content server holds them: a document is checked out to one user and session (the
    request's idUsuario and idSesion) by an editing check-out (48), a fetch with any of its four
    flags set (172; a fetch with none is a read-only copy and takes no lock), a page synchronisation
    (53) of a document nobody holds, or the registration of a new document (52). A check-out,
    fetch, synchronisation or check-in (50, 180) of a document another user or session holds is
    refused naming the holder: error 3 "Page <id> is checked out by <holder>" for a check-out by
    page, 39 for one by editorial item, 5 "Document <id> ..." otherwise; nothing is marked then.
    The lock goes with the holder's check-in (unless kept), give-back (253, 68 by editorial items,
    74) or the end of its session (SimulatedServer::SetSessionEndListener: logout, or a reverse
    channel the client closed); a give-back of what another session holds frees nothing, except for
    the same user when the holding session has no reverse channel left (the client lost it and
    logged in again). Holders are named by NameUser's names, else "user <id>", with their session.
    Every lock taken, freed or refused is an event line of the server's journal ("lock document=<id>
    user=<u> session=<s> by=<command>", "unlock document=<id> user=<u> session=<s> by=<check-in|
    give-back|unlock|session-end>", "lock-refused document=<id> user=<u> session=<s> holder=<u>/<s>").
    Files uploaded (277) wait for their session's next check-in.

    Fixtures are built in the running host (SimDocFixture, or SimDocStoreDataSet from JSON; see
    SimDocStoreHost for a host outside the model plug-in) and saved to files (AddDocument); the
    store holds files only. Thread-safe: the server asks it from its connection threads. The server holds the store by
    reference: stop the server or remove the store (SetStore({})) before the store goes.
*/
class SimDocStore
{
public:
    // Documents are written through `scratch` (made when missing) before the store takes their bytes.
    explicit SimDocStore(std::filesystem::path scratch);

    // Stamps the builder's document as system document `header.documentId` of `header.type`, gives
    // its pages the ids of `header.pages` in page order (missing rows: no id), writes it and closes
    // it. The store keeps the file as version `header.version` with the pages as the document has
    // them (number, side, order). False when the file could not be written.
    bool AddDocument(hs::DocBuilder& builder, SimStoredDocument header);
    // Keeps a document as it is given (its files included).
    void AddDocument(SimStoredDocument document);
    // The file served for virtual path `id` (advert images, for example).
    void AddVirtualPathFile(int id, std::wstring name, std::string bytes);

    // Answers requests of `server` from the store from now on, and follows its sessions (WatchSessions).
    void Attach(SimulatedServer& server);
    // Frees the locks of the sessions `server` sees end, asks it which sessions still have a
    // reverse channel and writes the lock events to its journal. The server must not outlive the
    // store's use of it: stop it before the store goes.
    void WatchSessions(SimulatedServer& server);
    // The name a lock refusal gives the user's locks.
    void NameUser(int userId, std::wstring name);
    // How many check-ins (50, 180) of the document the session made.
    int CheckInsBy(int sessionId, int documentId) const;
    // The store's answer to a request; none for a command the store does not answer.
    std::optional<SimAnswer> Answer(const SimRequest& request);

    // Preference element `element` (0 to 36) answered as `value` from now on.
    void SetPreference(std::size_t element, SimValue value);

    // The content XML and schema answered for EI `eiId` (112) from now on.
    void SetEiContent(int eiId, std::string content, std::string schema = {});
    // The files of every upload (277) so far, in order.
    std::vector<SimAttachment> Uploads() const;
    // A PDF preset kept as the host exports one: a stand-in preset file whose description carries
    // the "version:" marker.
    void AddPreset(int presetId, std::wstring name, int version, std::wstring description);
    // The presets the check-in of page `pageId` makes PDFs with; `text` goes with its previews.
    void SetPagePresets(int pageId, int mainPresetId, std::vector<int> extraPresetIds, std::wstring text = {});
    // The document preview uploaded under `name`; none when there is no such upload.
    std::optional<std::string> DocumentPreview(const std::wstring& name) const;

    // The optimiser setting of the PDF previews (preference element 13): 0 makes no low-resolution
    // copies.
    void SetPdfOptimizerSetting(int setting);
    // Overflowing characters the engine accepts at a check-in (preference element 25).
    void SetOverflowTolerance(int characters);
    // Keeps `editorFile` (see SimEditorFile) as the related editor document `editorDocumentId` of
    // document `documentId`; false when there is no such document.
    bool SetEditorDocument(int documentId, int editorDocumentId, std::string editorFile);

    // Edits document `documentId`'s editor file as an editor user would: the text of node `nodeId`
    // in "EI-<extraEiId>.xml" becomes `text` (UTF-8), and the archive is written again. False when
    // the document has no editor file, the archive does not read or the node is not there.
    bool EditEditorDocument(int documentId, int extraEiId, int nodeId, const std::string& text);

    // Field 19 (run the close-off checks) of the synchronisation's rows.
    void SetCloseOffChecks(bool checks);

    std::optional<SimStoredDocument> Document(int documentId) const;
    // The ids of every stored document, ascending.
    std::vector<int> DocumentIds() const;
    // Writes version `version` of the document to `path`; false when there is no such version or
    // the file could not be written.
    bool WriteVersion(int documentId, int version, const std::filesystem::path& path) const;

private:
    SimAnswer GetDocuments(const SimRequest& request);
    SimAnswer UndoGetDocuments(const SimRequest& request);
    SimAnswer SyncDocPages(const SimRequest& request);
    SimAnswer PutDocument(const SimRequest& request);
    SimAnswer UnlockDocument(const SimRequest& request);
    SimAnswer RegisterDocPages(const SimRequest& request);
    SimAnswer DownloadVirtualPath(const SimRequest& request) const;
    std::optional<SimAnswer> DownloadDocumentFile(const SimRequest& request) const;
    SimAnswer GetPresets(const SimRequest& request) const;
    SimAnswer SetPresets(const SimRequest& request);
    SimAnswer PagePrintPreset(const SimRequest& request) const;
    SimAnswer UploadDocumentPreview(const SimRequest& request);
    // The preset row (id, name, version, file unless `rowOnly`); empty for a preset not kept.
    SimValue PresetRow(int presetId, bool rowOnly) const;
    std::optional<SimAnswer> Preferences() const;
    SimAnswer RegisterDocBoxes(const SimRequest& request);
    SimAnswer DeleteObjects(const SimRequest& request);
    SimAnswer SchemaAndContent(const SimRequest& request) const;
    SimAnswer CreateRelatedEditor(const SimRequest& request);
    SimAnswer UploadEditorDocument(const SimRequest& request);
    // Check-out, check-in and versions (SimDocStoreCheckOut.cpp).
    SimAnswer CheckOut(const SimRequest& request);
    std::optional<SimAnswer> DownloadPageDocument(const SimRequest& request) const;
    SimAnswer CheckIn(const SimRequest& request);
    SimAnswer DownloadVersion(const SimRequest& request) const;
    // Locks (SimDocStoreLocks.cpp).
    SimAnswer UndoCheckOut(const SimRequest& request);
    SimAnswer DocumentInfo(const SimRequest& request) const;
    // Whether the request's user and session hold the document, or nobody does.
    static bool MayLock(const SimStoredDocument& document, const SimRequest& request);
    // Whether the request may give the document's lock back (see the class comment).
    bool MayGiveBack(const SimStoredDocument& document, const SimRequest& request) const;
    // The refusal of a lock on `what` (a page, item or document) of the document, naming its holder.
    SimAnswer LockRefused(int code, const std::wstring& what, const SimStoredDocument& document,
                          const SimRequest& request) const;
    void Lock(SimStoredDocument& document, const SimRequest& request, const char* by);
    void Unlock(SimStoredDocument& document, const char* by);
    void EndSession(int sessionId, const std::string& how);
    void Note(const std::string& line) const;

    std::filesystem::path scratch_;
    mutable std::mutex mutex_;
    std::map<int, SimStoredDocument> documents_;
    // Per document, the pages of its last synchronisation, taken by its next check-in.
    std::map<int, std::vector<SimStoredDocument::Page>> syncedPages_;
    bool closeOffChecks_ = false;
    int nextPageId_ = 9001;
    int nextEiId_ = 8001;
    std::map<int, std::pair<std::wstring, std::string>> virtualPaths_;
    std::map<std::size_t, SimValue> preferences_;
    // Per EI id, its content XML and schema.
    std::map<int, std::pair<std::string, std::string>> eiContents_;
    std::vector<SimAttachment> uploads_;
    // Per session, the uploads (277) since its last "PaginaInDesign" one, that one first: its next
    // check-in's files.
    std::map<int, std::vector<SimAttachment>> checkInUploads_;
    std::map<int, std::wstring> userNames_;
    // The server whose sessions the store follows (WatchSessions); none before.
    SimulatedServer* server_ = nullptr;
    struct Preset
    {
        std::wstring name;
        int version = 0;
        std::string file;
    };
    struct PagePresets
    {
        int mainPresetId = 0;
        std::vector<int> extraPresetIds;
        std::wstring text;
    };
    std::map<int, Preset> presets_;
    std::map<int, PagePresets> pagePresets_;
    std::vector<std::pair<std::wstring, std::string>> documentPreviews_;
};
