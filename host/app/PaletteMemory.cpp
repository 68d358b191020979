/*
 * Carries the set of open palettes from one run of the host to the next through a small text file
 * of tab-separated lines. Remember asks the manager which panels are open and the window system
 * where they stand, then replaces the file. Restore reads it back through Read, opens the names
 * that are on offer, and sizes and places their windows. Nothing is kept in memory between the
 * calls, so the file is the one link between them. Restore passes over names not yet offered, so
 * the panels must be known before it runs.
 */
#include "host/app/PaletteMemory.h"

#include "host/base/FileUtils.h"
#include "host/journal/Journal.h"
#include "host/native/NativeWindows.h"
#include "host/panels/PaletteManager.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <sstream>

namespace hs {

namespace {

// The file holds a line for each of at most kMaxEntries palettes; anything larger is no file of ours.
constexpr std::size_t kMaxEntries = 100;
constexpr std::size_t kMaxPaletteFileBytes = 64 * 1024;

// The whole field must be a number: "12px" stops at the "p" and fails, as do an empty field and a
// value too large for int32. A minus sign is accepted, so positions may be negative.
bool ReadPaletteNumber(const std::string& text, int32& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::filesystem::path PaletteMemory::File() {
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".zelhost" / "palettes";
}

std::vector<PaletteMemory::Entry> PaletteMemory::Read(const std::filesystem::path& file) {
  std::vector<Entry> entries;
  std::string bytes, error;
  if (!FileUtils::ReadSmallFile(file, kMaxPaletteFileBytes, bytes, error)) {
    std::error_code missing;
    // A file that does not exist is passed over in silence. symlink_status looks at the link
    // itself, so a link to nowhere still counts as present and is journaled.
    if (std::filesystem::exists(std::filesystem::symlink_status(file, missing)))
      Journal::Write("palettes", "not read from \"" + file.string() + "\": it " + error);
    return entries;
  }
  std::istringstream in(bytes);
  std::string line;
  // The limit counts the entries accepted, not the lines read.
  while (entries.size() < kMaxEntries && std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, '\t');) fields.push_back(field);
    Entry entry;
    if (fields.size() != 5 || fields[0].empty() || !ReadPaletteNumber(fields[1], entry.x) || !ReadPaletteNumber(fields[2], entry.y) ||
        !ReadPaletteNumber(fields[3], entry.width) || !ReadPaletteNumber(fields[4], entry.height) || entry.width <= 0 ||
        entry.height <= 0) {
      continue;
    }
    entry.name = fields[0];
    entries.push_back(std::move(entry));
  }
  return entries;
}

bool PaletteMemory::Remember(PaletteManager& palettes, NativeWindows& windows) {
  std::ostringstream out;
  int count = 0;
  for (PaletteManager::PanelId id : palettes.GetOpenPanels()) {
    const uint64 window = palettes.GetNativeWindow(id);
    // The dialogs are no palettes.
    std::string name;
    // The manager gives no name for an id here, so each offered name is looked up until one leads
    // back to this panel.
    for (const std::string& candidate : palettes.GetPanelNames()) {
      if (palettes.FindOpen(candidate) == id) name = candidate;
    }
    // A tab or line break in the name would split the line wrongly when it is read back.
    if (name.empty() || name.find_first_of("\t\n") != std::string::npos) continue;
    int32 x = 0, y = 0;
    PMRect rect;
    if (!windows.ScreenPosition(window, x, y) || !windows.ClientRect(window, rect)) continue;
    out << name << '\t' << x << '\t' << y << '\t' << static_cast<int32>(rect.Width()) << '\t'
        << static_cast<int32>(rect.Height()) << '\n';
    ++count;
  }
  const std::filesystem::path file = File();
  std::error_code created;
  std::filesystem::create_directories(file.parent_path(), created);
  const std::string text = out.str();
  std::string error;
  if (!FileUtils::WriteFileReplacing(file, text.data(), text.size(), ".new", error)) {
    Journal::Write("palettes", "cannot write \"" + file.string() + "\": " + error);
    return false;
  }
  Journal::Write("palettes", "remembered " + std::to_string(count));
  return true;
}

void PaletteMemory::Restore(PaletteManager& palettes, NativeWindows& windows) {
  const std::vector<std::string> offered = palettes.GetPanelNames();
  int32 screenWidth = 4096, screenHeight = 4096;
  windows.ScreenSize(screenWidth, screenHeight);
  for (const Entry& entry : Read(File())) {
    if (std::find(offered.begin(), offered.end(), entry.name) == offered.end()) continue;
    const PaletteManager::PanelId id = palettes.Open(entry.name);
    if (!id) continue;
    const int32 width = std::min(entry.width, screenWidth), height = std::min(entry.height, screenHeight);
    palettes.Resize(id, width, height);
    const uint64 window = palettes.GetNativeWindow(id);
    PMRect rect;
    if (window && windows.ClientRect(window, rect)) {
      // At least 40 pixels stay within the screen: on a width of 1920, an x of 1900 becomes 1880.
      // The inner max keeps the upper bound from falling below 0, which std::clamp requires.
      const int32 x = std::clamp(entry.x, 0, std::max(screenWidth - 40, 0));
      const int32 y = std::clamp(entry.y, 0, std::max(screenHeight - 40, 0));
      windows.MoveResize(window, x, y, static_cast<int32>(rect.Width()), static_cast<int32>(rect.Height()));
    }
    Journal::Write("palettes", "restored " + entry.name);
  }
}

}  // namespace hs
