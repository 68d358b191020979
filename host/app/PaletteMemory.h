#pragma once
// Which palettes were open, and where, between runs of the host.

#include "host/base/HostTypes.h"

#include <filesystem>
#include <string>
#include <vector>

namespace hs {

class NativeWindows;
class PaletteManager;

// The open palettes and their bounds (screen pixels) in the profile: "$HOME/.zelhost/palettes",
// one palette a line, "name<TAB>x<TAB>y<TAB>width<TAB>height". Lines that do not read are
// skipped; sizes are limited to the screen.
class PaletteMemory {
public:
  struct Entry {
    std::string name;
    int32 x = 0;
    int32 y = 0;
    int32 width = 0;
    int32 height = 0;
  };

  static std::filesystem::path File();
  static std::vector<Entry> Read(const std::filesystem::path& file);
  // Writes the open palettes (journaled "palettes": "remembered N"); false when it cannot.
  static bool Remember(PaletteManager& palettes, NativeWindows& windows);
  // Opens the remembered palettes that the loaded plug-ins offer, at their bounds (journaled
  // "palettes": "restored NAME").
  static void Restore(PaletteManager& palettes, NativeWindows& windows);
};

}  // namespace hs
