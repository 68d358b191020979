#pragma once
// A test plug-in with a palette, a dialog and a data-exchange handler, built on the host's view,
// controller and drag-source bases the way the user-interface plug-in builds on them.
//
// Palette "Toy Palette": panel 0x18623E (a panel view that passes size questions to its first
// child) holding the toy view 0x186225 (a control view whose size hook takes 61 x 40 off the
// truncated proposal, and whose window step journals how far it got) with a drag source. Dialog
// "Toy Dialog": 0x186200 holding group 0x186210 holding view 0x186217, with a controller that
// journals its calls and, as the dialog closes, looks for 0x186217. Flavour 0x4D46 has a handler.

#include "host/framework/PlugIn.h"
#include "host/plugins/PlugInResources.h"

#include <string>

namespace paneltest {

using namespace hs;

inline constexpr WidgetID kToyPanelWidget{0x18623E};
inline constexpr WidgetID kToyViewWidget{0x186225};
inline constexpr WidgetID kToyDialogWidget{0x186200};
inline constexpr WidgetID kToyGroupWidget{0x186210};
inline constexpr WidgetID kToyDialogViewWidget{0x186217};
inline constexpr WidgetID kToyNameField{0x186218};
inline constexpr uint32 kToyFlavor = 0x4D46;

// How the toy drag source answers.
struct ToyDragBehaviour {
  bool starts = true;
  bool outline = true;
  bool throws = false;
};
ToyDragBehaviour& DragBehaviour();

// The in-process plug-in: its resources and the plug-in object.
class PanelTestPlugIn {
public:
  PanelTestPlugIn();
  IPlugIn* Get() { return &plugin_; }

private:
  PlugInResources resources_;
  PlugIn plugin_;
};

}  // namespace paneltest
