#pragma once
// A test plug-in with text adornments as the user-interface plug-in has them: a global adornment
// (a provider of the global-text-adornment service) and the adornment classes that the test
// attributes' reports name (0x18620A for the content tag, 0x18625D for the insertion point).
//
// Each adornment notes every call ("toy-adornment") with what it reads from the host's objects:
//   global: "global <first index> <count> x <x origin> seg <top> <bottom> <height> width <w> flags <hex>"
//     with w the line's text width as the untagged-text shading computes it (the run's width less
//     a trailing glyph -1's advance, read back from its 16.16 value);
//   attribute: "<tag|marker> line <index> run <first index> <count> x <run x> seg <top> <bottom> flags <hex>"
//     with the run's x and segment read from the run object (IAdornedRun, 0x2AA).
// On the port the global adornment fills its line's box in half-transparent blue (the shading's
// geometry: x, bottom, width, top - bottom); the tag adornment fills a 2-point red bar (a closed
// path) at the run's start, the marker adornment strokes one and shows a red "M" after it.

#include "host/framework/PlugIn.h"
#include "host/plugins/PlugInResources.h"

#include <set>

namespace uiservicestest {

using namespace hs;

inline constexpr ClassID kTagAdornmentClass{0x18620A};
inline constexpr ClassID kMarkerAdornmentClass{0x18625D};
// The marker adornment is drawn before the tag's on a run carrying both (lower priority value).
inline constexpr int32 kTagAdornmentPriority = 10;
inline constexpr int32 kMarkerAdornmentPriority = 5;

// Text frames (multi-column items) the global adornment is not active for.
std::set<UID>& InactiveFrames();

class AdornmentTestPlugIn {
public:
  AdornmentTestPlugIn();
  IPlugIn* Get() { return &plugin_; }

private:
  PlugInResources resources_;
  PlugIn plugin_;
};

}  // namespace uiservicestest
