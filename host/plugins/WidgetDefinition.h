#pragma once
// The panel, dialog and data-exchange entries of a module's resource table.

#include "host/base/HostIDs.h"
#include "host/base/HostTypes.h"
#include "host/base/PMRect.h"

#include <string>
#include <vector>

namespace hs {

// One widget of a panel or dialog: the class of its view (a boss answering the control view and,
// for a widget with children, the panel control data 0x607), its widget ID, its frame in its
// parent and its children.
struct WidgetDefinition {
  ClassID viewClass;
  WidgetID id;
  PMRect frame;
  std::vector<WidgetDefinition> children;
};

// A palette panel or a dialog: its name (the host's panel list shows it; dialogs open by it) and
// its widget tree. A dialog's root class also answers the dialog (0x601) and its controller.
struct PanelDefinition {
  std::string name;
  WidgetDefinition root;
};

// The data-exchange handler a module offers for a flavour.
struct DataExchangeHandlerDefinition {
  uint32 flavor = 0;
  ClassID handlerClass;
};

}  // namespace hs
