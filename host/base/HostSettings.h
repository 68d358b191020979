#pragma once
// The answers of the host that tests and the runner may set.

#include "host/base/HostTypes.h"
#include "host/base/UIDRef.h"

#include <array>
#include <map>

namespace hs {

// Values the host answers where the host's own state would decide. Each has the default a fresh
// host starts with.
struct HostSettings {
  // The running host's settings, or null while no host runs; the host sets it for its lifetime.
  static HostSettings* Running();
  static void SetRunning(HostSettings* running);

  // WLocaleSetting::GetLocale: the user-interface language ID (1 = US English).
  int32 languageId = 1;
  // The application's main window handle; the low 32 bits are negative when sign-extended.
  uint64 mainWindowHandle = 0x00007FFE80001234ULL;
  // Session interface 0xE0C, its boolean: while true, opened documents are set up silently.
  bool silentOpen = false;
  // The interface-scaling preference; the plug-ins scale their panels by 1 + 0.25 * value.
  int32 interfaceScaling = 0;
  // Interface colours by number, as 16-bit red, green and blue. Colour 3 is the panel background.
  std::map<int32, std::array<uint16, 3>> interfaceColors = {{3, {0xF0F0, 0xF0F0, 0xF0F0}}};
  // The front document of the active context (null: no document is open).
  UIDRef frontDocument;
  // The limits under which placed raster images are decoded: width and height each, and their
  // product. A file whose header claims more fails to place.
  int64 imageMaxWidth = 65535;
  int64 imageMaxHeight = 65535;
  int64 imageMaxPixels = int64{256} * 1024 * 1024;
};

}  // namespace hs
