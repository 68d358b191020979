#pragma once
// The plug-ins' preferences on the session workspace, kept between runs of the host.

#include "host/base/HostIDs.h"
#include "host/base/HostTypes.h"

#include <filesystem>
#include <map>
#include <vector>

namespace hs {

// What the loaded plug-ins keep in the session workspace's persistent data (their preferences:
// view settings a user switched in their menus and palettes) is kept in the profile,
// "$HOME/.zelhost/defaults", written when the main window closes and given back when it opens,
// before any palette is restored. The file: "HSSD", a version (1), a count and per implementation
// its ID, its length and the bytes of its ReadWrite; integers are 32-bit little-endian. The host's
// own session data is not kept. A missing, damaged or oversized file gives nothing back.
class SessionDefaults {
public:
  using Chunks = std::map<ImplementationID, std::vector<uchar>>;

  static std::filesystem::path File();
  // The chunks of the file; empty when it does not read as a whole.
  static Chunks Read(const std::filesystem::path& file);
  // Writes the loaded plug-ins' persistent data of the session workspace (journaled "defaults":
  // "remembered N"); false when there is no session or the file cannot be written.
  static bool Remember(const std::filesystem::path& file);
  // Gives the session workspace what the file holds for persistent implementations of loaded
  // plug-ins (journaled "defaults": "restored N" when there was any).
  static void Restore(const std::filesystem::path& file);
};

}  // namespace hs
