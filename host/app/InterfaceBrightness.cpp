#include "host/app/InterfaceBrightness.h"

#include "host/journal/Journal.h"
#include "host/base/HostSettings.h"
#include "host/views/HostUI.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace hs {

namespace {

constexpr InterfaceBrightness kBrightnesses[] = {InterfaceBrightness::kLight, InterfaceBrightness::kMediumLight,
                                                 InterfaceBrightness::kMediumDark, InterfaceBrightness::kDark};
constexpr const char* kPrefix = "brightness=";

}  // namespace

std::filesystem::path InterfaceBrightnessSetting::File() {
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".zelhost" / "interface";
}

std::optional<InterfaceBrightness> InterfaceBrightnessSetting::Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(kPrefix, 0) != 0) continue;
    const std::string name = line.substr(std::char_traits<char>::length(kPrefix));
    for (const InterfaceBrightness brightness : kBrightnesses)
      if (Name(brightness) == name) return brightness;
  }
  return std::nullopt;
}

bool InterfaceBrightnessSetting::Write(const std::filesystem::path& file, InterfaceBrightness brightness) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  std::ofstream out(file, std::ios::trunc);
  out << kPrefix << Name(brightness) << '\n';
  return static_cast<bool>(out);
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
