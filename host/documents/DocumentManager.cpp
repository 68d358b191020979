/*
 * Runs the life of open documents: each is built or read into its own database, added at the end
 * of one list, and taken off it when it is closed. Opening reads and checks the whole file before
 * a record exists. The saves that settle a document share one routine that signals, writes and
 * then updates its state. Closing goes through Forget, which also picks the next front document.
 * Handlers of a before-signal can close the document, so the save and close paths look it up again
 * after signalling. The front document is kept in the shared settings, not here.
 */
#include "host/documents/DocumentManager.h"

#include "host/commands/CommandProcessor.h"
#include "host/database/DataBase.h"
#include "host/documents/DocumentConstants.h"
#include "host/documents/DocumentImpl.h"
#include "host/documents/IDocumentSetupPrefs.h"
#include "host/documents/IPageStructure.h"
#include "host/documents/conversion/FormatConversion.h"
#include "host/documents/file/DocumentFile.h"
#include "host/documents/signals/IDocumentSignalData.h"
#include "host/text/detail/StoryCheck.h"
#include "host/journal/Faults.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/base/HostSettings.h"
#include "host/commands/CommandProcessor.h"
#include "host/journal/Faults.h"
#include "host/base/HostSettings.h"
#include "host/base/MainThread.h"
#include "host/selection/ActiveSelections.h"
#include "host/services/SignalMgr.h"

#include <algorithm>

namespace hs {

namespace {

std::string QuotedName(const std::string& text) { return "\"" + text + "\""; }
std::string QuotedName(const PMString& text) { return QuotedName(text.GetUTF8String()); }
std::string QuotedName(const IDFile& file) { return QuotedName(file.GetPath().string()); }

// "<name> copy<extension>" beside the file.
IDFile CopyBeside(const IDFile& file) {
  // Only the last extension is split off: jobs/flyer.v2.doc becomes jobs/flyer.v2 copy.doc.
  const std::filesystem::path& path = file.GetPath();
  return IDFile(path.parent_path() / (path.stem().string() + " copy" + path.extension().string()));
}

}  // namespace

DocumentManager::DocumentManager(CommandProcessor& commands, HostSettings& settings, Faults& faults)
    : commands_(commands), settings_(settings), faults_(faults) {}

// The settings and faults are held by reference and must outlive the manager, because closing the
// remaining documents here still uses them.
DocumentManager::~DocumentManager() { CloseAllSilently(); }

// Returns kFailure so that callers can report and leave in one statement. Without setGlobalError
// the message reaches just the journal.
ErrorCode DocumentManager::Fail(const std::string& message, bool setGlobalError) {
  Journal::Write("document", message);
  if (setGlobalError) {
    PMString text(message);
    text.SetTranslatable(kFalse);
    commands_.SetError(kFailure, &text);
  }
  return kFailure;
}

DocumentManager::OpenDocument* DocumentManager::Find(const IDataBase* db) {
  for (auto& document : documents_) {
    // Compares addresses without touching the database, so callers may pass a pointer whose
    // document a signal handler has closed in the meantime.
    if (document->db.get() == db) return document.get();
  }
  return nullptr;
}

const DocumentManager::OpenDocument* DocumentManager::Find(const IDataBase* db) const {
  return const_cast<DocumentManager*>(this)->Find(db);
}

UIDRef DocumentManager::RefOf(const OpenDocument& document) const {
  return UIDRef(document.db.get(), document.db->GetRootUID());
}

IDFile DocumentManager::FileOf(const OpenDocument& document) const {
  if (const IDFile* file = document.db->GetSysFile()) return *file;
  if (const IDFile* file = document.db->GetOpenedFromFile()) return *file;
  return IDFile();
}

PMString DocumentManager::GetName(const IDataBase* db) const {
  const OpenDocument* document = Find(db);
  if (!document) return PMString();
  if (const IDFile* file = document->db->GetSysFile()) return file->GetFileName();
  if (const IDFile* file = document->db->GetOpenedFromFile()) return file->GetFileName();
  return document->untitledName;
}

UIDRef DocumentManager::GetNth(int32 index) const {
  if (index < 0 || index >= GetCount()) return UIDRef();
  return RefOf(*documents_[static_cast<std::size_t>(index)]);
}

UIDRef DocumentManager::GetFront() const {
  const UIDRef front = settings_.frontDocument;
  // The settings may name a database that is not listed here, so the reference is handed out only
  // after a lookup.
  return Find(front.GetDataBase()) ? front : UIDRef();
}

void DocumentManager::MakeFront(const UIDRef& document) {
  // The document must already be listed, or the call does nothing. What is stored is the reference
  // to its root object, whatever UID the caller passed.
  if (!Find(document.GetDataBase())) return;
  settings_.frontDocument = RefOf(*Find(document.GetDataBase()));
  selection::FrontDocumentMayHaveChanged();
  if (viewObserver_) viewObserver_(nullptr);
}

UID DocumentManager::GetFrontLayoutPage() const {
  const OpenDocument* document = Find(GetFront().GetDataBase());
  if (!document || document->views == 0) return kInvalidUID;
  // The stored page counts only while its UID is still valid in the database; otherwise the choice
  // falls through to the first spread, and a spread without pages gives kInvalidUID.
  if (document->currentPage != kInvalidUID && document->db->IsValidUID(document->currentPage)) return document->currentPage;
  InterfacePtr<IPageStructure> structure(RefOf(*document), IID_IPAGESTRUCTURE);
  const std::vector<UID> pages = structure ? structure->GetPagesOfSpread(0) : std::vector<UID>();
  return pages.empty() ? kInvalidUID : pages.front();
}

void DocumentManager::Signal(ServiceID signal, const UIDRef& document, const IDFile& file, const IDFile* target) {
  Journal::Write("doc-signal", ToHex(signal));
  InterfacePtr<IDocumentSignalData> data(CreateObject2<IDocumentSignalData>(kDocumentSignalDataBoss));
  if (data) data->Set(document, file, target);
  auto* signalMgr = new SignalMgr(signal, document.GetDataBase());
  if (data) signalMgr->AddData(IID_IDOCUMENTSIGNALDATA, data);
  SignalMgr::Send(*signalMgr);
  signalMgr->Release();
}

UIDRef DocumentManager::NewDocument(const DocumentSetup& setup) {
  MainThread::Check("new document");
  auto document = std::make_unique<OpenDocument>();
  document->db = std::make_unique<DataBase>(IDataBase::Kind::kDocument);
  DataBase& db = *document->db;
  // Building mode must be on before the root is created, so that making the root, workspace,
  // preferences and pages is not taken for editing.
  db.SetBuilding(true);
  const UIDRef ref(&db, db.CreateRoot(kDocBoss));
  InterfacePtr<IDocument> documentInterface(ref, IID_IDOCUMENT);
  static_cast<DocumentImpl*>(documentInterface.get())->SetWorkspace(db.NewUID(kDocWorkspaceBoss));
  InterfacePtr<IDocumentSetupPrefs> prefs(ref, IID_IDOCUMENTSETUPPREFS);
  // A zero or negative count becomes 1, so the layout is set up with at least one page: 0 and -3
  // both give 1, 4 stays 4.
  const int32 pageCount = setup.pageCount > 0 ? setup.pageCount : 1;
  prefs->SetPageSize(setup.pageWidth, setup.pageHeight);
  prefs->SetFacingPages(setup.facingPages ? kTrue : kFalse);
  prefs->SetPageCount(pageCount);
  layout::SetUpDocument(&db, pageCount, setup.pageWidth, setup.pageHeight, setup.facingPages);
  db.SetBuilding(false);
  db.SetModified(kFalse);
  // The counter is raised first, so the first name is Untitled-1. It is not lowered on close, so
  // closing Untitled-2 does not free that name.
  document->untitledName = PMString("Untitled-" + std::to_string(++untitledCount_));
  document->untitledName.SetTranslatable(kFalse);
  document->views = 1;
  Journal::Write("document", "new " + QuotedName(document->untitledName) + " with " + std::to_string(pageCount) + " pages");
  // Listing comes before MakeFront, which ignores an unlisted document. Moving the owning pointer
  // leaves the database where it is, so ref stays valid.
  documents_.push_back(std::move(document));
  MakeFront(ref);
  Signal(kAfterNewDocSignal, ref, IDFile());
  return ref;
}

ErrorCode DocumentManager::Open(const IDFile& file, bool withView, UIDRef* result) {
  MainThread::Check("open document");
  return OpenFrom(file, &file, &file, nullptr, withView, false, result);
}

ErrorCode DocumentManager::OpenRecovered(const IDFile& copy, const IDFile* current, const IDFile* openedFrom,
                                         const PMString& untitledName, UIDRef* result) {
  MainThread::Check("open a recovered document");
  return OpenFrom(copy, current, openedFrom, &untitledName, true, true, result);
}

ErrorCode DocumentManager::OpenFrom(const IDFile& read, const IDFile* current, const IDFile* openedFrom,
                                    const PMString* untitledName, bool withView, bool recovered, UIDRef* result) {
  if (result) *result = UIDRef();
  lastOpenFailure_.clear();
  const auto cannot = [&](const std::string& reason) {
    lastOpenFailure_ = reason;
    return Fail("cannot open " + QuotedName(read) + ": " + reason, true);
  };
  if (faults_.IsOpenFailed()) return cannot("opening is faulted");
  std::vector<uchar> bytes;
  std::string error;
  if (!DocumentFile::ReadFromFile(read, bytes, error)) return cannot("the file " + error);
  DocumentFile::Contents contents;
  if (!DocumentFile::Read(bytes, contents, error)) return cannot("the file " + error);
  if (contents.kind != DocumentFile::Kind::kDocument) return cannot("the file is a library, not a document");
  const ClassID rootClass = contents.objects[contents.root].boss;
  if (rootClass != kDocBoss) return cannot("the file is not a document of this program (its root object is of class " + ToHex(rootClass) + ")");
  // The last check that can refuse the file. Up to here the work is on contents in memory, so a
  // refusal leaves the document list as it was and no handler has heard of the open.
  if (!text::CheckStories(contents.objects, error)) return cannot("the file is damaged: " + error);
  // A recovered copy is written in the current format; the document it stands for may have been
  // converted (opened from an older file, never saved).
  const bool olderFile = DocumentFile::IsOlder(contents.version);
  if (olderFile) FormatConversion::Run(contents);
  // A recovered document with only an opened-from file counts as converted; one with a current
  // file, or with neither, does not. In a plain open the format version decides.
  const bool converted = recovered ? (!current && openedFrom) : olderFile;
  const IDFile own = current ? *current : openedFrom ? *openedFrom : IDFile();

  Signal(kBeforeOpenDocSignal, UIDRef(), own);
  auto document = std::make_unique<OpenDocument>();
  document->db = std::make_unique<DataBase>(IDataBase::Kind::kDocument);
  DataBase& db = *document->db;
  db.SetBuilding(true);
  db.Populate(contents.root, contents.nextUID, std::move(contents.objects));
  // A plain open passes its file as both current and opened-from. For an older format the current
  // one is left out here, so Save refuses the document once it is changed, and SaveTo or SaveAs
  // must give it a file.
  if (current && !converted) db.SetSysFile(current);
  if (openedFrom) db.SetOpenedFromFile(openedFrom);
  db.SetBuilding(false);
  // A recovered document starts out modified, or Save would skip it as unchanged.
  db.SetModified(recovered ? kTrue : kFalse);
  document->converted = converted;
  document->views = withView ? 1 : 0;
  // Reached only by a recovered document that never had a file, since a plain open passes both. A
  // name handed in is kept; without one a new number is drawn, so a counter at 2 gives Untitled-3.
  if (!current && !openedFrom) {
    document->untitledName = untitledName && !untitledName->IsEmpty()
                                 ? *untitledName
                                 : PMString("Untitled-" + std::to_string(++untitledCount_));
    document->untitledName.SetTranslatable(kFalse);
  }
  const UIDRef ref = RefOf(*document);
  documents_.push_back(std::move(document));
  if (withView) MakeFront(ref);
  if (recovered) {
    Journal::Write("document", "open the recovered copy " + QuotedName(read) + " as " + QuotedName(GetName(ref.GetDataBase())));
  } else {
    Journal::Write("document", "open " + QuotedName(read) + (withView ? " with a view" : " without a view") +
                                   (converted ? ", converted" : ""));
  }
  Signal(kAfterOpenDocSignal, ref, own);
  if (result) *result = ref;
  return kSuccess;
}

ErrorCode DocumentManager::WriteFile(OpenDocument& document, const IDFile& file, const char* what) {
  // The file image is complete in memory before writing starts. The modified mark and the current
  // file are left to the caller, so SaveACopy can write through here without changing the
  // document's state.
  std::vector<uchar> bytes = DocumentFile::Write(DocumentFile::Capture(*document.db, DocumentFile::Kind::kDocument));
  std::string error;
  if (!DocumentFile::WriteToFile(file, bytes, error)) {
    // The journal names the file; the pending error, which whoever asked for the save reads (and a
    // person sees), names the document and the reason (a full disk, a folder it may not write to).
    const std::string name = QuotedName(GetName(document.db.get()));
    Journal::Write("document", std::string("cannot ") + what + " " + name + " to " + QuotedName(file) + ": " + error);
    PMString text(std::string("cannot ") + what + " " + name + ": " + error);
    text.SetTranslatable(kFalse);
    commands_.SetError(kFailure, &text);
    return kFailure;
  }
  Journal::Write("file-written", file.GetPath().string());
  Journal::Write("document", std::string(what) + " " + QuotedName(GetName(document.db.get())) + " to " + QuotedName(file));
  return kSuccess;
}

ErrorCode DocumentManager::SaveWithSignals(const UIDRef& ref, ServiceID before, const IDFile& file, bool makeCurrent,
                                           const char* what) {
  IDataBase* db = ref.GetDataBase();
  OpenDocument* document = Find(db);
  // Saving a.doc as b.doc sends a.doc with the before-signal and b.doc with the after-signal. A
  // handler may close the document, hence the second lookup before anything is written.
  Signal(before, ref, makeCurrent ? FileOf(*document) : file);
  if (!(document = Find(db))) return Fail(std::string("cannot ") + what + ": the document was closed", false);
  // A failed write leaves the current file, the converted flag and the modified mark as they were,
  // and no after-signal follows.
  if (ErrorCode result = WriteFile(*document, file, what); result != kSuccess) return result;
  if (makeCurrent) {
    db->SetSysFile(&file);
    document->converted = false;
  }
  db->SetModified(kFalse);
  if (settledObserver_) settledObserver_(db);
  Signal(kAfterSaveDocSignal, ref, file);
  return kSuccess;
}

ErrorCode DocumentManager::Save(const UIDRef& ref) {
  MainThread::Check("save document");
  IDataBase* db = ref.GetDataBase();
  const OpenDocument* document = Find(db);
  if (!document) return Fail("cannot save: not an open document", false);
  const std::string name = QuotedName(GetName(db));
  // Tested before the read-only and file checks, so saving an unchanged document succeeds even
  // when it is read-only or has no file.
  if (!db->IsModified()) {
    Journal::Write("document", "save " + name + ": no changes, nothing written");
    return kSuccess;
  }
  if (document->readOnly) return Fail("cannot save " + name + ": the document is read-only", false);
  if (!db->GetSysFile()) return Fail("cannot save " + name + ": the document has no file yet", false);
  return SaveWithSignals(ref, kBeforeSaveDocSignal, *db->GetSysFile(), false, "save");
}

ErrorCode DocumentManager::SaveTo(const UIDRef& ref, const IDFile& file) {
  MainThread::Check("save document to file");
  const OpenDocument* document = Find(ref.GetDataBase());
  if (!document) return Fail("cannot save: not an open document", false);
  if (document->readOnly) return Fail("cannot save " + QuotedName(GetName(ref.GetDataBase())) + ": the document is read-only", false);
  return SaveWithSignals(ref, kBeforeSaveDocSignal, file, true, "save");
}

ErrorCode DocumentManager::SaveAs(const UIDRef& ref, const IDFile& file) {
  MainThread::Check("save document as");
  if (!Find(ref.GetDataBase())) return Fail("cannot save as " + QuotedName(file) + ": not an open document", false);
  if (faults_.IsSaveAsFailed())
    return Fail("cannot save " + QuotedName(GetName(ref.GetDataBase())) + " as " + QuotedName(file) + ": save-as is faulted", false);
  return SaveWithSignals(ref, kBeforeSaveAsDocSignal, file, true, "save as");
}

ErrorCode DocumentManager::SaveACopy(const UIDRef& ref, const IDFile* target) {
  MainThread::Check("save a copy");
  IDataBase* db = ref.GetDataBase();
  OpenDocument* document = Find(db);
  if (!document) return Fail("cannot save a copy: not an open document", false);
  const std::string name = QuotedName(GetName(db));
  IDFile copy;
  // The given target comes first, then the oldest scripted answer, then a name beside the
  // document's own file. A scripted answer is used up even if the write later fails.
  if (target) {
    copy = *target;
  } else if (!saveACopyTargets_.empty()) {
    copy = saveACopyTargets_.front();
    saveACopyTargets_.erase(saveACopyTargets_.begin());
  } else if (IDFile own = FileOf(*document); !own.IsEmpty()) {
    copy = CopyBeside(own);
  } else {
    return Fail("cannot save a copy of " + name + ": it has no file and no target was given", false);
  }
  const IDFile file = FileOf(*document);
  Signal(kBeforeSaveACopyDocSignal, ref, file, &copy);
  ErrorCode result = kFailure;
  // If a handler closed the document, nothing is written and the result stays kFailure; the
  // after-signal is still sent, then with an empty reference.
  if ((document = Find(db))) result = WriteFile(*document, copy, "save a copy of");
  Signal(kAfterSaveACopyDocSignal, Find(db) ? ref : UIDRef(), file, &copy);
  return result;
}

ErrorCode DocumentManager::Close(const UIDRef& ref) {
  MainThread::Check("close document");
  IDataBase* db = ref.GetDataBase();
  OpenDocument* document = Find(db);
  if (!document) return Fail("cannot close: not an open document", false);
  const IDFile file = FileOf(*document);
  Journal::Write("document", "close " + QuotedName(GetName(db)) + (db->IsModified() ? ", changes discarded" : ""));
  Signal(kBeforeCloseDocSignal, RefOf(*document), file);
  // A handler has already closed the document, so the wish is fulfilled: this call reports success
  // and sends no after-signal of its own.
  if (!Find(db)) return kSuccess;
  Forget(db);
  selection::FrontDocumentMayHaveChanged();
  Signal(kAfterCloseDocSignal, UIDRef(), file);
  return kSuccess;
}

void DocumentManager::Forget(const IDataBase* db) {
  if (settledObserver_) settledObserver_(db);
  auto it = std::find_if(documents_.begin(), documents_.end(), [db](const auto& d) { return d->db.get() == db; });
  if (it == documents_.end()) return;
  // Views are dropped while their database still exists. The observer may change the document
  // list, which would invalidate the iterator, so the search is repeated afterwards.
  if (viewObserver_) {
    viewObserver_(db);
    it = std::find_if(documents_.begin(), documents_.end(), [db](const auto& d) { return d->db.get() == db; });
    if (it == documents_.end()) return;
  }
  // Ownership leaves the list first, so lookups no longer find the document. The database itself
  // lives until the reset below, after the settings have stopped naming it as the front document.
  std::unique_ptr<OpenDocument> gone = std::move(*it);
  documents_.erase(it);
  faults_.ForgetDocument(db);
  const bool wasFront = settings_.frontDocument.GetDataBase() == db;
  if (wasFront) {
    settings_.frontDocument = UIDRef();
    // Searches from the newest back and skips documents without a view: with A (one view), B
    // (none) and C closing from the front, A comes forward. If none has a view, the front stays
    // empty.
    for (auto other = documents_.rbegin(); other != documents_.rend(); ++other) {
      if ((*other)->views > 0) {
        settings_.frontDocument = RefOf(**other);
        break;
      }
    }
  }
  gone.reset();
  // The window of views shows the document that came to the front.
  if (wasFront && viewObserver_) viewObserver_(nullptr);
}

const DocumentManager::OpenDocument* DocumentManager::FindByFile(const IDFile& file) const {
  std::error_code error;
  // Canonical paths make a.doc and sub/../a.doc equal. The weak form also accepts a path whose
  // last parts do not exist, so a file since deleted can still match.
  const std::filesystem::path wanted = std::filesystem::weakly_canonical(file.GetPath(), error);
  if (error) return nullptr;
  const auto same = [&](const IDFile* other) {
    if (!other || other->IsEmpty()) return false;
    std::error_code ignored;
    return std::filesystem::weakly_canonical(other->GetPath(), ignored) == wanted;
  };
  for (const auto& document : documents_) {
    if (same(document->db->GetSysFile()) || same(document->db->GetOpenedFromFile())) return document.get();
  }
  return nullptr;
}

void DocumentManager::CloseAllSilently() {
  if (documents_.empty()) return;
  Journal::Write("document", "closing " + std::to_string(documents_.size()) + " documents at the end of the session");
  while (!documents_.empty()) Forget(documents_.back()->db.get());
}

namespace {
// Owns nothing. It must be reset before the manager it points to is destroyed, or Running would
// hand out a dead object.
DocumentManager* gRunningDocumentManager = nullptr;
}  // namespace

DocumentManager* DocumentManager::Running() { return gRunningDocumentManager; }

void DocumentManager::SetRunning(DocumentManager* running) { gRunningDocumentManager = running; }

}  // namespace hs
