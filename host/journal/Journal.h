#pragma once
// The host's record of everything observable it did.

#include <cstddef>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hs {

// One observable event: a kind ("alert", "command", "notify", "exception", ...) and its text.
struct JournalEntry {
  std::string kind;
  std::string text;
};

// The host's journal: alerts and their answers, errors shown, commands, notifications, signals,
// idle runs, progress calls, files written and exceptions caught at plug-in entry points, in the
// order they happened. Tests assert on it; zelhost can mirror it into a file. Recording never
// throws. Main thread only. The journal keeps the newest entries up to its capacity.
class Journal {
public:
  // The running host's journal, or null while no host runs; the host sets it for its lifetime.
  static Journal* Running();
  static void SetRunning(Journal* running);

  Journal();
  ~Journal();
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  // Records into the journal of the running host; nothing when no host runs.
  static void Write(std::string_view kind, std::string_view text) noexcept;

  void Record(std::string_view kind, std::string_view text) noexcept;
  const std::deque<JournalEntry>& Entries() const { return entries_; }
  // "kind: text" for every entry (of the kind, when given), oldest first.
  std::vector<std::string> Lines(std::string_view kind = {}) const;
  // The texts of the entries of one kind.
  std::vector<std::string> Texts(std::string_view kind) const;
  bool Contains(std::string_view kind, std::string_view textPart) const;
  std::size_t Count(std::string_view kind) const;
  void Clear() { entries_.clear(); }

  // Appends every later entry as a "kind: text" line to the file (flushed per line).
  void SetMirrorFile(const std::filesystem::path& file);
  void SetCapacity(std::size_t maxEntries) { capacity_ = maxEntries; }

private:
  std::deque<JournalEntry> entries_;
  std::size_t capacity_ = 200000;
  std::FILE* mirror_ = nullptr;
};

}  // namespace hs
