#pragma once
// A test plug-in with a tool, its tracker and a sprite, built on the host's bases the way the
// annotation tools build on them.
//
// The toy note tool (a creation tool of the default tool type) names itself from
// "0x7E2900kToyNoteToolKey" ("Toy Note"), places toolbox widget 0x7E2921 and answers 'none' to
// the code query. Its tracker turns snapping off at setup, remembers the press point's window
// position and updates only while the pointer is more than 3 window pixels away from it in x or
// y (noted "test": "update (x, y)" or "within (x, y)" with the pasteboard point); an update shows
// the sprite on a non-marking context of the view and sets cursor 309 (5309 with the alternate
// cursors). Auto-scrolling is the host's, then the sprite is told its bounds changed and scrolled.
// The sprite draws the host's handles and then strokes the rectangle from the press to the last
// update.

#include "host/framework/PlugIn.h"
#include "host/plugins/PlugInResources.h"

namespace trackingtest {

using namespace hs;

inline constexpr ClassID kToyNoteToolClass{0x7E2901};
inline constexpr WidgetID kToyNoteToolWidget{0x7E2921};

class TrackingTestPlugIn {
public:
  TrackingTestPlugIn();
  IPlugIn* Get() { return &plugin_; }

private:
  PlugInResources resources_;
  PlugIn plugin_;
};

}  // namespace trackingtest
