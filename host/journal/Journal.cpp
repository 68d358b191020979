/*
 * Keeps a bounded list of kind and text pairs in memory and can copy each new entry to a file.
 * Write is the static way in: it fetches the pointer last given to SetRunning and hands the entry
 * to that journal's Record. Record appends to the deque, and the query methods scan it from oldest
 * to newest, comparing kinds exactly.
 */
#include "host/journal/Journal.h"

namespace hs {

Journal::Journal() = default;

Journal::~Journal() {
  if (mirror_) std::fclose(mirror_);
}

void Journal::Write(std::string_view kind, std::string_view text) noexcept {
  if (Journal* journal = Running()) journal->Record(kind, text);
}

void Journal::Record(std::string_view kind, std::string_view text) noexcept {
  try {
    // One entry leaves before one arrives: at capacity 3 with 3 entries the oldest goes and the
    // count is 3 again. Capacity 0 means no limit.
    if (capacity_ > 0 && entries_.size() >= capacity_) entries_.pop_front();
    entries_.push_back({std::string(kind), std::string(text)});
    if (mirror_) {
      // A string_view need not end in a null character, so the precision bounds what is read.
      std::fprintf(mirror_, "%.*s: %.*s\n", static_cast<int>(kind.size()), kind.data(), static_cast<int>(text.size()),
                   text.data());
      std::fflush(mirror_);
    }
  } catch (...) {
    // Out of memory: the entry is lost, the host goes on.
  }
}

std::vector<std::string> Journal::Lines(std::string_view kind) const {
  std::vector<std::string> lines;
  for (const JournalEntry& entry : entries_) {
    if (kind.empty() || entry.kind == kind) lines.push_back(entry.kind + ": " + entry.text);
  }
  return lines;
}

std::vector<std::string> Journal::Texts(std::string_view kind) const {
  std::vector<std::string> texts;
  for (const JournalEntry& entry : entries_) {
    if (entry.kind == kind) texts.push_back(entry.text);
  }
  return texts;
}

bool Journal::Contains(std::string_view kind, std::string_view textPart) const {
  for (const JournalEntry& entry : entries_) {
    if (entry.kind == kind && entry.text.find(textPart) != std::string::npos) return true;
  }
  return false;
}

std::size_t Journal::Count(std::string_view kind) const {
  std::size_t count = 0;
  for (const JournalEntry& entry : entries_) count += entry.kind == kind ? 1 : 0;
  return count;
}

void Journal::SetMirrorFile(const std::filesystem::path& file) {
  if (mirror_) std::fclose(mirror_);
  // If the open fails, mirror_ is null and Record goes on in memory alone.
  mirror_ = std::fopen(file.c_str(), "a");
}

namespace {
// Borrowed, not owned: the destructor does not reset it, so whoever set it must clear it before
// that journal goes away.
Journal* gRunningJournal = nullptr;
}  // namespace

Journal* Journal::Running() { return gRunningJournal; }

void Journal::SetRunning(Journal* running) { gRunningJournal = running; }

}  // namespace hs
