#pragma once
// The host's open documents: new, open, save, save-as, save-a-copy and close, with their signals.

#include "host/base/HostIDs.h"
#include "host/base/IDFile.h"
#include "host/base/PMString.h"
#include "host/base/UIDRef.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hs {

class DataBase;
class CommandProcessor;
class Faults;
struct HostSettings;
class IDataBase;

// The setup a new document is made from.
struct DocumentSetup {
  PMReal pageWidth = 612;
  PMReal pageHeight = 792;
  bool facingPages = false;
  int32 pageCount = 1;
};

// Owns every open document's database, in the order the documents were opened or created, and
// runs the document operations with their signals (journal kind "doc-signal", the signal ID; the
// operations themselves under "document"):
//  - new: the document is made, listed (with a view, front), then 0xE0C;
//  - open: the whole file is read and checked first (a file that fails raises no signal at all),
//    then 0xE0D with no document, the objects are loaded, the document listed (with a view and
//    front when asked), then 0xE0F;
//  - save: 0xE10, the file is written, 0xE11 (an unchanged document writes nothing and raises
//    nothing; a changed read-only one fails);
//  - save-as: 0xE12, the file is written and becomes current, 0xE11;
//  - save a copy: 0xE14 (the target in the signal data), the copy is written, 0xE16 (also after a
//    failed write); the document keeps its own file;
//  - close: 0xE19 with the document alive, the database is destroyed (unsaved changes are lost),
//    0xE1A with a null document and the file.
// A document's current file and the file it was opened from are kept apart: a document opened from
// an older format (converted) has no current file until it is saved; a new one has neither.
// Building a document (new or opened) makes no undo step, marks nothing modified and tells no
// database observer. Failures return a non-zero code and journal a message; a failed open also
// sets the global error with that message. Main thread only.
class DocumentManager {
public:
  // The running host's documents, or null while no host runs; the host sets it for its lifetime.
  static DocumentManager* Running();
  static void SetRunning(DocumentManager* running);

  DocumentManager(CommandProcessor& commands, HostSettings& settings, Faults& faults);
  ~DocumentManager();
  DocumentManager(const DocumentManager&) = delete;
  DocumentManager& operator=(const DocumentManager&) = delete;

  UIDRef NewDocument(const DocumentSetup& setup);
  ErrorCode Open(const IDFile& file, bool withView, UIDRef* document);
  // Opens, with a view and in front, a copy of a document whose changes were never saved, as that
  // document: `current` its file (null for one never saved), `openedFrom` the file it was opened
  // from (null for a new one), `untitledName` its name when it has neither. The copy itself never
  // becomes the document's file; the document opens changed (its changes are still to be saved).
  // Signals as for an open, with the document's own file.
  ErrorCode OpenRecovered(const IDFile& copy, const IDFile* current, const IDFile* openedFrom,
                          const PMString& untitledName, UIDRef* document);
  // Why the last open failed, in words a user reads after "cannot open <file>: " ("the file is not
  // a document of this program (no HSDB header)", "the file is damaged at byte 88: ...", "the file
  // was made by a newer version of this program (...)"); empty after an open that succeeded.
  const std::string& GetLastOpenFailure() const { return lastOpenFailure_; }
  ErrorCode Save(const UIDRef& document);
  // Writes the document to the file, which becomes its current file (the way a converted document
  // is saved over the file it was opened from): 0xE10, 0xE11. Fails for a read-only document.
  ErrorCode SaveTo(const UIDRef& document, const IDFile& file);
  ErrorCode SaveAs(const UIDRef& document, const IDFile& file);
  // Without a target the host answers its save dialog itself: the next scripted answer
  // (ScriptSaveACopyTarget), else "<name> copy<extension>" beside the document's file.
  ErrorCode SaveACopy(const UIDRef& document, const IDFile* target);
  ErrorCode Close(const UIDRef& document);
  // Closes every document without signals or saving (the session is ending).
  void CloseAllSilently();

  // The document list.
  int32 GetCount() const { return static_cast<int32>(documents_.size()); }
  UIDRef GetNth(int32 index) const;
  bool IsOpen(const IDataBase* db) const { return Find(db) != nullptr; }
  UIDRef GetFront() const;
  void MakeFront(const UIDRef& document);

  // What the host knows of an open document beyond its database.
  struct OpenDocument {
    std::unique_ptr<DataBase> db;
    PMString untitledName;
    bool readOnly = false;
    bool converted = false;
    int32 views = 0;
    // The current page of the document's view, when a test set one.
    UID currentPage = kInvalidUID;
  };
  OpenDocument* Find(const IDataBase* db);
  const OpenDocument* Find(const IDataBase* db) const;
  // The open document whose current file, or the file it was opened from, is the file (the same
  // file by another path too); null for none.
  const OpenDocument* FindByFile(const IDFile& file) const;
  // The name as shown: the current file's name, else the opened-from file's, else "Untitled-N".
  PMString GetName(const IDataBase* db) const;
  // The page of the front view: the one a test set, else the first page of the document's first
  // spread; kInvalidUID without a front document with a view.
  UID GetFrontLayoutPage() const;

  // The host's window of document views hears of the document list: `forgetting` is the database
  // about to be destroyed (its views must go first), null after a document was listed or made
  // front, and after the front document closed and another came to the front. One observer; an
  // empty function removes it.
  using ViewObserver = std::function<void(const IDataBase* forgetting)>;
  void SetViewObserver(ViewObserver observer) { viewObserver_ = std::move(observer); }
  // Hears of a document whose changes are settled: saved to its own file (save, save-as, save to
  // a file), or about to be closed (the changes, if any, thrown away). One observer; an empty
  // function removes it.
  using SettledObserver = std::function<void(const IDataBase* db)>;
  void SetSettledObserver(SettledObserver observer) { settledObserver_ = std::move(observer); }

  // The answer the save-a-copy dialog gives next (consumed by one save a copy without target).
  void ScriptSaveACopyTarget(const IDFile& file) { saveACopyTargets_.push_back(file); }

private:
  ErrorCode Fail(const std::string& message, bool setGlobalError);
  // Reads `read` and lists it as a document whose file is `current` and which was opened from
  // `openedFrom` (either may be null); `recovered` marks it changed.
  ErrorCode OpenFrom(const IDFile& read, const IDFile* current, const IDFile* openedFrom, const PMString* untitledName,
                     bool withView, bool recovered, UIDRef* result);
  // A file that cannot be written (a full disk, a folder it may not write to) leaves the pending
  // error "cannot <what> "<name>": <reason>".
  ErrorCode WriteFile(OpenDocument& document, const IDFile& file, const char* what);
  // Raises the before-signal (with the document's file, or the file itself when it is already the
  // current one), writes the document to the file and, once written, makes the file current when
  // asked, clears the modified mark and raises 0xE11.
  ErrorCode SaveWithSignals(const UIDRef& document, ServiceID before, const IDFile& file, bool makeCurrent,
                            const char* what);
  void Signal(ServiceID signal, const UIDRef& document, const IDFile& file, const IDFile* target = nullptr);
  UIDRef RefOf(const OpenDocument& document) const;
  // The document's file for signals: its current file, else the one it was opened from.
  IDFile FileOf(const OpenDocument& document) const;
  void Forget(const IDataBase* db);

  CommandProcessor& commands_;
  HostSettings& settings_;
  Faults& faults_;
  std::vector<std::unique_ptr<OpenDocument>> documents_;
  std::vector<IDFile> saveACopyTargets_;
  ViewObserver viewObserver_;
  SettledObserver settledObserver_;
  int32 untitledCount_ = 0;
  std::string lastOpenFailure_;
};

}  // namespace hs
