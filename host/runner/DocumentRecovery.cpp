/*
 * Saves changed documents to a recovery folder and brings them back after an interrupted run. Turn
 * drives it from the main loop: it offers left-over copies once, then lets WriteAll run whenever
 * the wake-up time in dueAt_ has passed. The entries_ map ties each open database to the key
 * naming its two files, so WriteCopy, Reopen and Settled all act on the same pair. FindLeftOver
 * relies on the description being written after the copy and removed before it.
 */
#include "host/runner/DocumentRecovery.h"

#include "host/alerts/CAlert.h"
#include "host/base/FileUtils.h"
#include "host/base/IDFile.h"
#include "host/base/MainThread.h"
#include "host/database/DataBase.h"
#include "host/documents/DocumentManager.h"
#include "host/documents/file/DocumentFile.h"
#include "host/idle/HostClock.h"
#include "host/journal/Journal.h"
#include "host/runner/MainLoop.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <system_error>

namespace hs {

namespace {

// A description is a few short lines; anything larger is none of ours.
constexpr std::size_t kMaxDescriptionBytes = 64 * 1024;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// What tells two versions of a document's bytes apart (a file's own trailing checksum cannot: the
// checksum of data followed by its checksum is the same for all data).
uint64 Fingerprint(const std::vector<uchar>& bytes) {
  // The value is compared only within this run and is never stored in the description, so it need
  // not be the same in another build.
  return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Whether another process of that number runs now (it may still be changing its copies).
bool OtherProcessRuns(long pid) {
  // For kill, 0 and negative numbers mean process groups, so they must not reach it. A description
  // without a pid line gives 0 and counts as left over.
  if (pid <= 0 || pid == static_cast<long>(getpid())) return false;
  // Signal 0 delivers nothing and only tests for existence; EPERM means the process exists but
  // belongs to another user.
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

DocumentRecovery::DocumentRecovery(DocumentManager& documents, MainLoop& loop, HostClock& clock, std::filesystem::path folder)
    : documents_(documents), loop_(loop), clock_(clock), folder_(std::move(folder)) {
  // The observer captures this, so the destructor has to clear it before the object goes.
  documents_.SetSettledObserver([this](const IDataBase* db) { Settled(db); });
}

DocumentRecovery::~DocumentRecovery() {
  documents_.SetSettledObserver({});
  if (dueAt_) loop_.CancelWakeAt(*dueAt_);
}

std::filesystem::path DocumentRecovery::DefaultFolder() {
  const char* home = std::getenv("HOME");
  // With HOME unset or empty the folder is relative to the working directory. HostRunner::Run sets
  // HOME from the profile option before it asks for this folder.
  return std::filesystem::path(home && *home ? home : ".") / ".zelhost" / "recovery";
}

bool DocumentRecovery::Changed(const IDataBase* db) const {
  const DocumentManager::OpenDocument* document = documents_.Find(db);
  // The lookup comes first, so a database that the manager does not know is not dereferenced.
  return document && !document->readOnly && db->IsModified();
}

// Keeps at most one wake-up asked of the loop: the old time is cancelled before the new one is
// set, and an empty value only cancels.
void DocumentRecovery::Rearm(std::optional<uint64> at) {
  if (dueAt_ == at) return;
  if (dueAt_) loop_.CancelWakeAt(*dueAt_);
  dueAt_ = at;
  if (dueAt_) loop_.WakeAt(*dueAt_);
}

void DocumentRecovery::Turn() {
  // Offering copies waits on modal alerts; a turn entered during that wait, or during a write,
  // returns here instead of starting the work again.
  if (busy_) return;
  busy_ = true;
  if (!offered_) {
    offered_ = true;
    OfferLeftOver();
  }
  bool anyChanged = false;
  for (int32 i = 0; i < documents_.GetCount() && !anyChanged; ++i) anyChanged = Changed(documents_.GetNth(i).GetDataBase());
  // With the interval of 120000 ms, a change first seen at 5000 sets the wake-up to 125000. A turn
  // at 126000 writes the copies and sets the next to 246000. Once no document is changed the
  // wake-up is dropped, so a later change waits a full interval again.
  const uint64 now = clock_.NowMilliseconds();
  if (!anyChanged) {
    Rearm(std::nullopt);
  } else if (!dueAt_) {
    Rearm(now + kIntervalMilliseconds);
  } else if (now >= *dueAt_) {
    WriteAll();
    // Rearmed even when a copy could not be written, so a failure is tried again after the
    // interval and not on every turn.
    Rearm(now + kIntervalMilliseconds);
  }
  busy_ = false;
}

int DocumentRecovery::WriteAll() {
  MainThread::Check("write recovery copies");
  int written = 0;
  for (int32 i = 0; i < documents_.GetCount(); ++i) {
    const UIDRef document = documents_.GetNth(i);
    if (Changed(document.GetDataBase()) && WriteCopy(document)) ++written;
  }
  return written;
}

bool DocumentRecovery::WriteCopy(const UIDRef& document) {
  const DocumentManager::OpenDocument* open = documents_.Find(document.GetDataBase());
  if (!open) return false;
  const std::vector<uchar> bytes = DocumentFile::Write(DocumentFile::Capture(*open->db, DocumentFile::Kind::kDocument));
  const uint64 checksum = Fingerprint(bytes);
  Entry& entry = entries_[document.GetDataBase()];
  // The key is given once and kept, even if the write fails, so later copies replace the same
  // files. In process 4210 the first document gets "4210-1". A reopened document already has the
  // key of its old copy.
  if (entry.key.empty()) entry.key = std::to_string(getpid()) + "-" + std::to_string(++sequence_);
  // The written flag matters as well as the checksum: a fresh entry holds checksum 0 without
  // having any file.
  if (entry.written && entry.checksum == checksum) return false;
  std::error_code ignored;
  std::filesystem::create_directories(folder_, ignored);
  // Only the owner may enter the folder, since the copies hold whole documents.
  std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ignored);
  const std::filesystem::path copy = folder_ / (entry.key + ".doc");
  std::string error;
  // The description is written only once the copy is in place. If it is the description that
  // fails, error stays empty here because WriteDescription journals its own reason.
  if (!FileUtils::WriteFileReplacing(copy, bytes.data(), bytes.size(), ".saving", error) ||
      !WriteDescription(entry.key, document.GetDataBase())) {
    Journal::Write("recovery", "cannot keep a copy of " + Quoted(documents_.GetName(document.GetDataBase()).GetUTF8String()) +
                                   (error.empty() ? "" : ": " + error));
    return false;
  }
  // Set only after both files are written, so a failed attempt is not taken for a current copy.
  entry.checksum = checksum;
  entry.written = true;
  Journal::Write("recovery", "copy of " + Quoted(documents_.GetName(document.GetDataBase()).GetUTF8String()) + " written to " +
                                 Quoted(copy.string()));
  return true;
}

bool DocumentRecovery::WriteDescription(const std::string& key, const IDataBase* db) {
  // One name=value pair a line, as FindLeftOver reads it back; names and paths are escaped here
  // and unescaped there. A document without a file gets no file line.
  std::string text = "pid=" + std::to_string(getpid()) + "\n";
  text += "name=" + FileUtils::EscapeLine(documents_.GetName(db).GetUTF8String()) + "\n";
  if (const IDFile* file = db->GetSysFile(); file && !file->IsEmpty()) text += "file=" + FileUtils::EscapeLine(file->GetPath().string()) + "\n";
  if (const IDFile* from = db->GetOpenedFromFile(); from && !from->IsEmpty())
    text += "from=" + FileUtils::EscapeLine(from->GetPath().string()) + "\n";
  std::string error;
  if (FileUtils::WriteFileReplacing(folder_ / (key + ".info"), text.data(), text.size(), ".saving", error)) return true;
  Journal::Write("recovery", "cannot describe the copy " + key + ": " + error);
  return false;
}

void DocumentRecovery::Keep() { keep_ = true; }

void DocumentRecovery::Settled(const IDataBase* db) {
  auto it = entries_.find(db);
  if (it == entries_.end()) return;
  // The entry stays too, so the copy remains known under its key.
  if (keep_) return;
  const std::string key = it->second.key;
  const bool written = it->second.written;
  entries_.erase(it);
  if (!written) return;
  RemoveFiles(key);
  Journal::Write("recovery", "copy of " + Quoted(documents_.GetName(db).GetUTF8String()) + " removed (" + key + ")");
}

void DocumentRecovery::RemoveFiles(const std::string& key) const {
  std::error_code ignored;
  // The description first: a copy without one is never offered.
  std::filesystem::remove(folder_ / (key + ".info"), ignored);
  std::filesystem::remove(folder_ / (key + ".doc"), ignored);
}

std::optional<std::filesystem::path> DocumentRecovery::CopyOf(const IDataBase* db) const {
  auto it = entries_.find(db);
  if (it == entries_.end() || !it->second.written) return std::nullopt;
  return folder_ / (it->second.key + ".doc");
}

std::vector<DocumentRecovery::LeftOver> DocumentRecovery::FindLeftOver() const {
  std::vector<LeftOver> found;
  std::error_code error;
  // A folder that does not exist sets error, and the result is simply empty.
  for (std::filesystem::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
    const std::filesystem::path& path = it->path();
    if (path.extension() != ".info") continue;
    LeftOver copy;
    copy.key = path.stem().string();
    copy.copy = folder_ / (copy.key + ".doc");
    std::string bytes, readError;
    if (!FileUtils::ReadSmallFile(path, kMaxDescriptionBytes, bytes, readError)) continue;
    std::error_code missing;
    // The status of the link itself is taken, so a symbolic link in the copy's place is passed
    // over, as is a description whose copy is gone.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(copy.copy, missing))) continue;
    long pid = 0;
    for (std::size_t start = 0; start < bytes.size();) {
      std::size_t stop = bytes.find('\n', start);
      // A last line without a line break ends at the end of the text. For "pid=4210", a line break
      // and "name=Plan", the first line stops at 8, the next starts at 9 and stops at 18.
      if (stop == std::string::npos) stop = bytes.size();
      const std::string_view line(bytes.data() + start, stop - start);
      start = stop + 1;
      // Split at the first equals sign, so a value may contain others.
      const std::size_t equals = line.find('=');
      if (equals == std::string_view::npos) continue;
      const std::string_view name = line.substr(0, equals);
      const std::string value = FileUtils::UnescapeLine(line.substr(equals + 1));
      if (name == "pid") {
        pid = std::strtol(value.c_str(), nullptr, 10);
      } else if (name == "name") {
        copy.name = value;
      } else if (name == "file" && !value.empty()) {
        copy.file = value;
      } else if (name == "from" && !value.empty()) {
        copy.openedFrom = value;
      }
    }
    // A host running now on the same profile keeps its own copies.
    if (OtherProcessRuns(pid)) continue;
    if (copy.name.empty()) copy.name = copy.file ? copy.file->filename().string() : copy.key;
    found.push_back(std::move(copy));
  }
  // Keys compare as text, so "4210-10" comes before "4210-2".
  std::sort(found.begin(), found.end(), [](const LeftOver& a, const LeftOver& b) { return a.key < b.key; });
  return found;
}

ErrorCode DocumentRecovery::Reopen(const LeftOver& copy, UIDRef* result) {
  const IDFile file = copy.file ? IDFile(*copy.file) : IDFile();
  const IDFile from = copy.openedFrom ? IDFile(*copy.openedFrom) : IDFile();
  PMString name(copy.name);
  name.SetTranslatable(kFalse);
  UIDRef document;
  const ErrorCode code = documents_.OpenRecovered(IDFile(copy.copy), copy.file ? &file : nullptr,
                                                  copy.openedFrom ? &from : nullptr, name, &document);
  if (result) *result = document;
  // On failure no entry is made and both files stay, so the copy can be offered again.
  if (code != kSuccess) return code;
  // The reopened document keeps this copy until its changes are settled; the description now names
  // this process, so that another start does not offer it meanwhile.
  std::vector<uchar> bytes;
  std::string error;
  Entry entry;
  entry.key = copy.key;
  // If the copy cannot be read back, the checksum stays 0 and the next WriteCopy will in practice
  // write it anew.
  if (DocumentFile::ReadFromFile(IDFile(copy.copy), bytes, error)) entry.checksum = Fingerprint(bytes);
  entry.written = true;
  // Under the old key, later copies replace these files and Settled removes them.
  entries_[document.GetDataBase()] = entry;
  WriteDescription(copy.key, document.GetDataBase());
  Journal::Write("recovery", "reopened " + Quoted(copy.name) + " from copy " + copy.key);
  return kSuccess;
}

void DocumentRecovery::Discard(const LeftOver& copy) {
  RemoveFiles(copy.key);
  Journal::Write("recovery", "discarded the copy of " + Quoted(copy.name) + " (" + copy.key + ")");
}

void DocumentRecovery::OfferLeftOver() {
  // The list is complete before the first question, so removing files does not disturb the reading
  // of the folder.
  for (const LeftOver& copy : FindLeftOver()) {
    PMString message("The changes to \"" + copy.name +
                     "\" were not saved when the program last ended, and a copy of them was kept.\n\n"
                     "Reopen the document with these changes, or discard them?");
    message.SetTranslatable(kFalse);
    PMString discard("Discard"), reopen("Reopen");
    discard.SetTranslatable(kFalse);
    reopen.SetTranslatable(kFalse);
    // Reopen is the default and the answer to Escape: throwing the changes away takes a choice.
    const int16 answer = CAlert::ModalAlert(message, discard, reopen, PMString(), 2, CAlert::kWarningIcon);
    // Answers count the buttons from 1 in the order passed: 1 is Discard, 2 is Reopen.
    if (answer == 1) {
      Discard(copy);
      continue;
    }
    if (Reopen(copy) != kSuccess) {
      PMString failed("The recovered copy of \"" + copy.name + "\" cannot be opened: " + documents_.GetLastOpenFailure() +
                      ".\n\nIt is kept in " + folder_.string() + ".");
      failed.SetTranslatable(kFalse);
      CAlert::ModalAlert(failed, PMString("OK"), PMString(), PMString(), 1, CAlert::kErrorIcon);
    }
  }
}

}  // namespace hs
