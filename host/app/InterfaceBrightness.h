#pragma once
// The brightness of the host's interface, chosen from the View menu and kept between runs.

#include "host/base/HostTypes.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace hs {

class HostUI;

// The four brightnesses of the host's interface, lightest first. Each is a panel background
// (interface colour 3), which the host's own windows and the plug-ins' palettes and dialogs follow.
enum class InterfaceBrightness { kLight, kMediumLight, kMediumDark, kDark };

// The user's choice is kept in the profile: "$HOME/.zelhost/interface", one line "brightness=NAME"
// (light, medium-light, medium-dark or dark). A missing or unreadable file leaves the host's
// default (light).
class InterfaceBrightnessSetting {
public:
  static std::filesystem::path File();
  static std::optional<InterfaceBrightness> Read(const std::filesystem::path& file);
  // Writes the choice; false when the file cannot be written.
  static bool Write(const std::filesystem::path& file, InterfaceBrightness brightness);

  // The menu entry's text ("Light Interface") and the file's name ("light").
  static std::string MenuText(InterfaceBrightness brightness);
  static std::string Name(InterfaceBrightness brightness);
  // Interface colour 3 of the brightness, as 16-bit red, green and blue.
  static std::array<uint16, 3> Colour(InterfaceBrightness brightness);
  // The brightness whose colour the interface shows now; none for another colour.
  static std::optional<InterfaceBrightness> Current();
  // Makes the brightness the interface's (journaled "app": "interface brightness NAME").
  static void Apply(HostUI& ui, InterfaceBrightness brightness);
};

}  // namespace hs
