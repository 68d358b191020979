/*
 * Keeps the chosen interface brightness in a small text file under the user's home and turns it
 * into interface colour 3 of the running host. A stored choice goes from File through Read to
 * Apply; Write puts a choice back in the form Read expects, and Current works backwards from the
 * colour to the brightness. Name and Colour serve both directions, so a value written or applied
 * is recognised again by comparing it with what they return.
 */
#include "host/app/InterfaceBrightness.h"

#include "host/base/FileUtils.h"
#include "host/base/HostSettings.h"
#include "host/journal/Journal.h"
#include "host/views/HostUI.h"

#include <cstdlib>
#include <system_error>

namespace hs {

namespace {

// The candidates Read and Current try in turn. A brightness left out here could still be written
// and applied, but would not be recognised afterwards.
constexpr InterfaceBrightness kBrightnesses[] = {InterfaceBrightness::kLight, InterfaceBrightness::kMediumLight,
                                                 InterfaceBrightness::kMediumDark, InterfaceBrightness::kDark};
constexpr const char* kPrefix = "brightness=";
// The file holds one short line; anything larger is no setting of ours.
constexpr std::size_t kMaxBrightnessFileBytes = 4096;

}  // namespace

// With HOME unset or empty the path is relative to the working directory.
std::filesystem::path InterfaceBrightnessSetting::File() {
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".zelhost" / "interface";
}

std::optional<InterfaceBrightness> InterfaceBrightnessSetting::Read(const std::filesystem::path& file) {
  std::string bytes, error;
  if (!FileUtils::ReadSmallFile(file, kMaxBrightnessFileBytes, bytes, error)) {
    std::error_code missing;
    // A file that is simply absent is normal and stays out of the journal. symlink_status does not
    // follow links, so a link that leads nowhere counts as present and is journaled.
    if (std::filesystem::exists(std::filesystem::symlink_status(file, missing)))
      Journal::Write("app", "interface brightness not read from \"" + file.string() + "\": it " + error);
    return std::nullopt;
  }
  // The last line needs no newline: for the 15 bytes "brightness=dark", end becomes 15 and start
  // 16, which ends the loop.
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    const std::string_view line(bytes.data() + start, end - start);
    start = end + 1;
    if (!line.starts_with(kPrefix)) continue;
    const std::string_view name = line.substr(std::char_traits<char>::length(kPrefix));
    // Only an exact name counts. An unknown one does not end the search, since a later line may
    // still hold a good one.
    for (const InterfaceBrightness brightness : kBrightnesses)
      if (Name(brightness) == name) return brightness;
  }
  return std::nullopt;
}

bool InterfaceBrightnessSetting::Write(const std::filesystem::path& file, InterfaceBrightness brightness) {
  std::error_code created;
  // The result is not looked at because a directory that could not be made shows up as a failed
  // write below.
  std::filesystem::create_directories(file.parent_path(), created);
  const std::string text = kPrefix + Name(brightness) + '\n';
  std::string error;
  if (FileUtils::WriteFileReplacing(file, text.data(), text.size(), ".new", error)) return true;
  Journal::Write("app", "cannot write \"" + file.string() + "\": " + error);
  return false;
}

std::string InterfaceBrightnessSetting::MenuText(InterfaceBrightness brightness) {
  switch (brightness) {
    case InterfaceBrightness::kLight: return "Light Interface";
    case InterfaceBrightness::kMediumLight: return "Medium Light Interface";
    case InterfaceBrightness::kMediumDark: return "Medium Dark Interface";
    case InterfaceBrightness::kDark: return "Dark Interface";
  }
  return {};
}

std::string InterfaceBrightnessSetting::Name(InterfaceBrightness brightness) {
  switch (brightness) {
    case InterfaceBrightness::kLight: return "light";
    case InterfaceBrightness::kMediumLight: return "medium-light";
    case InterfaceBrightness::kMediumDark: return "medium-dark";
    case InterfaceBrightness::kDark: return "dark";
  }
  return {};
}

std::array<uint16, 3> InterfaceBrightnessSetting::Colour(InterfaceBrightness brightness) {
  // The window backgrounds of the plug-ins' four schemes, grey.
  const auto grey = [](uint16 level) { return std::array<uint16, 3>{level, level, level}; };
  switch (brightness) {
    case InterfaceBrightness::kLight: return grey(0xF0F0);
    case InterfaceBrightness::kMediumLight: return grey(0xB8B8);
    case InterfaceBrightness::kMediumDark: return grey(0x5353);
    case InterfaceBrightness::kDark: return grey(0x3232);
  }
  return grey(0xF0F0);
}

std::optional<InterfaceBrightness> InterfaceBrightnessSetting::Current() {
  HostSettings* settings = HostSettings::Running();
  if (!settings) return std::nullopt;
  const auto& colours = settings->interfaceColors;
  const auto found = colours.find(3);
  if (found == colours.end()) return std::nullopt;
  // All three components must match exactly; a colour one step away from a scheme's grey gives no
  // brightness.
  for (const InterfaceBrightness brightness : kBrightnesses)
    if (Colour(brightness) == found->second) return brightness;
  return std::nullopt;
}

void InterfaceBrightnessSetting::Apply(HostUI& ui, InterfaceBrightness brightness) {
  const std::array<uint16, 3> colour = Colour(brightness);
  ui.SetInterfaceColor(3, colour[0], colour[1], colour[2]);
  Journal::Write("app", "interface brightness " + Name(brightness));
}

}  // namespace hs
