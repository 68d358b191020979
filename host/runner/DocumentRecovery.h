#pragma once
// Copies of changed documents, kept so that an interrupted session loses no work.

#include "host/base/HostTypes.h"
#include "host/base/UIDRef.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hs {

class DocumentManager;
class HostClock;
class IDataBase;
class MainLoop;

// Keeps a recovery copy of every changed document (modified, not read-only) in a folder of the
// user profile ("$HOME/.zelhost/recovery"): the document as it would be saved ("<key>.doc") and
// what it stands for ("<key>.info": its name, its file, the file it was opened from, the process
// that wrote it), each written atomically, the copy before its description. The copy never goes
// to the document's own file.
//
// Copies are written every kIntervalMilliseconds while a document is changed (Turn, called on
// each turn of the main loop, asks the loop to wake then; with nothing changed it asks for
// nothing) and by WriteAll (a stop signal). A copy goes when its document's changes are settled:
// saved, or closed (see DocumentManager::SetSettledObserver); Keep leaves every copy in place when
// the session ends on a signal.
//
// At the next start, OfferLeftOver asks about each copy a process no longer running left ("Reopen"
// restores the changes into the document, opened as its own file; "Discard" removes the copy).
class DocumentRecovery {
public:
  static constexpr uint32 kIntervalMilliseconds = 2 * 60 * 1000;

  // A recovery copy found in the folder.
  struct LeftOver {
    std::string key;
    std::string name;
    std::optional<std::filesystem::path> file;
    std::optional<std::filesystem::path> openedFrom;
    std::filesystem::path copy;
  };

  DocumentRecovery(DocumentManager& documents, MainLoop& loop, HostClock& clock, std::filesystem::path folder);
  ~DocumentRecovery();
  DocumentRecovery(const DocumentRecovery&) = delete;
  DocumentRecovery& operator=(const DocumentRecovery&) = delete;

  // "$HOME/.zelhost/recovery".
  static std::filesystem::path DefaultFolder();

  // One turn of the main loop: the first offers what an earlier run left; then, while a document is
  // changed, the copies are written once the interval has passed since the first change seen (or
  // the last copies), and the loop is asked to wake for the next.
  void Turn();
  // Writes a copy of every changed document whose copy is not current; returns how many were written.
  int WriteAll();
  // From now on, settled documents keep their copies (the session ends without the user's word).
  void Keep();

  // The copies in the folder that no running process holds, by key.
  std::vector<LeftOver> FindLeftOver() const;
  // Reopens the copy as its document (which then keeps the copy until its changes are settled).
  ErrorCode Reopen(const LeftOver& copy, UIDRef* document = nullptr);
  void Discard(const LeftOver& copy);
  // Asks about each left-over copy: reopen it or discard it.
  void OfferLeftOver();

  // For tests: the copy's file of the open document, when one has been written.
  std::optional<std::filesystem::path> CopyOf(const IDataBase* db) const;

private:
  struct Entry {
    std::string key;
    uint64 checksum = 0;
    bool written = false;
  };
  bool Changed(const IDataBase* db) const;
  bool WriteCopy(const UIDRef& document);
  bool WriteDescription(const std::string& key, const IDataBase* db);
  void Settled(const IDataBase* db);
  void RemoveFiles(const std::string& key) const;
  void Rearm(std::optional<uint64> at);

  DocumentManager& documents_;
  MainLoop& loop_;
  HostClock& clock_;
  std::filesystem::path folder_;
  std::map<const IDataBase*, Entry> entries_;
  std::optional<uint64> dueAt_;
  int sequence_ = 0;
  bool offered_ = false;
  bool busy_ = false;
  bool keep_ = false;
};

}  // namespace hs
