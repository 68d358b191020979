#pragma once
// A test plug-in with an action component, a suppressed-UI provider and event handlers, built on
// the host's bases the way the user-interface plug-in builds on them.
//
// Actions 0x7E2310-0x7E2314 go to the toy component; it sets 0x7E2310 disabled, 0x7E2311 checked
// with the menu text key "0x7E2300kToyCheckedKey", 0x7E2312 enabled, and leaves 0x7E2313 and
// 0x7E2314 alone. It hands host action 0x1814 to the host's own component. 0x7E231F is
// suppressed by the toy provider, which also suppresses controls whose parent widget is 0x186xxx
// and the menu path "Main:&Type:&Font" and any path containing "CharPanelPopup". The toy draw
// handler (a provider of the draw-event-handler service) takes every draw message, notes each
// ("test": "<message> <object UID>"), and on screen draws a red frame 5 wide inside each page at
// the page's end message. Palette "Asset Palette" holds a view whose drag source puts asset id
// 77 into the scrap data of a flavour 0x4D46 handler; the toy drop helper accepts that flavour on
// empty graphic frames only and notes "dropped <id> on <uid>". The toy select tool's tracker notes
// its calls and shows a green rectangle from the press to the pointer as its feedback (a sprite).

#include "host/framework/PlugIn.h"
#include "host/plugins/PlugInResources.h"

namespace uiservicestest {

using namespace hs;

inline constexpr ActionID kToyFirstAction{0x7E2310};
inline constexpr ActionID kToySuppressedAction{0x7E231F};
// Left alone by the toy component; the host enables it only with a front document.
inline constexpr ActionID kToyDocumentAction{0x7E2315};
inline constexpr ClassID kToyEventHandlerClass{0x7E2303};
inline constexpr uint32 kAssetFlavor = 0x4D46;
// A select tool of the host's default tool type; while active, its boss's event handler is added
// to the application's event dispatcher.
inline constexpr ClassID kToySelectToolClass{0x7E2309};

// How the toy draw handler answers: true for the message (0: never); the red frame at 10511 on
// screen only, or in every mode with everyMode.
struct ToyDrawBehaviour {
  uint32 answerTrueAt = 0;
  bool everyMode = false;
};
ToyDrawBehaviour& DrawBehaviour();

class UIServicesTestPlugIn {
public:
  UIServicesTestPlugIn();
  IPlugIn* Get() { return &plugin_; }

private:
  PlugInResources resources_;
  PlugIn plugin_;
};

}  // namespace uiservicestest
