#pragma once
// The resource table of a module: its bosses, add-ins, services, strings and registrations.

#include "host/base/HostIDs.h"
#include "host/base/HostTypes.h"
#include "host/plugins/WidgetDefinition.h"
#include "host/plugins/ScriptObjectKind.h"

#include <string>
#include <vector>

namespace hs {

// One interface of a boss: the IID under which it is queried and the implementation that
// answers it.
struct InterfaceBinding {
  PMIID iid;
  ImplementationID impl;
};

// A new boss class and its interfaces.
struct BossDefinition {
  ClassID id;
  std::vector<InterfaceBinding> interfaces;
};

// Interfaces added to a boss class that another module (or the host) defines.
struct AddInDefinition {
  ClassID boss;
  std::vector<InterfaceBinding> interfaces;
};

// A boss that provides services: the host instantiates it when a service is looked up and asks
// its IK2ServiceProvider for the service IDs.
struct ServiceProviderDefinition {
  ClassID boss;
};

// Translation key -> text, both UTF-8.
struct StringTableEntry {
  std::string key;
  std::string text;
};

// Error code -> translation key of its message.
struct ErrorStringEntry {
  int32 code = 0;
  std::string key;
};

struct ScriptElementDefinition {
  ScriptElementID id;
  std::string name;
  // The property's four-character code (0: an element that is no property).
  uint32 scriptId = 0;
};

// A boss whose script provider (IScriptProvider) serves the script elements on objects of the
// kinds.
struct ScriptProviderDefinition {
  ClassID boss;
  std::vector<ScriptObjectKind> objects;
  std::vector<ScriptElementID> elements;
};

// A menu action and the class of the action component that performs it and refreshes its state.
// The menu path names the menu the entry shows in, from the menu bar down, the names joined with
// ":" after "Main:" (an "&" marks a name's mnemonic and is not shown), e.g. "Main:&Zel"; an entry
// without a path shows in a menu named after its module. Entries of one menu show in the order of
// their group and then of the table, a separator between groups. The shortcut is written as the
// menu shows it, e.g. "Ctrl+Shift+K" (empty: none). The enabling is the state the host gives the
// action before its component refreshes it (a component may leave it as it is).
enum class ActionEnabling { kAlways, kWithFrontDocument };
struct ActionDefinition {
  ActionID id;
  std::string name;
  ClassID component;
  std::string menuPath = {};
  int32 menuGroup = 0;
  std::string shortcut = {};
  ActionEnabling enabling = ActionEnabling::kAlways;
};

// A tool boss, the tool type it serves and its kind (1 = a text tool).
struct ToolDefinition {
  ClassID toolClass;
  ClassID toolType;
  int32 kind = 0;
};

// Everything a module declares to the host. The plug-in ID's hex digits name the module's
// translation keys ("0x<id>k...") and error codes.
struct PlugInResources {
  PluginID id;
  std::string name;
  std::vector<BossDefinition> bosses;
  std::vector<AddInDefinition> addIns;
  // Interfaces every UID object answers, whatever its class (the host's black-box data).
  std::vector<InterfaceBinding> uidObjectInterfaces;
  std::vector<ServiceProviderDefinition> serviceProviders;
  std::vector<StringTableEntry> strings;
  std::vector<ErrorStringEntry> errorStrings;
  std::vector<ScriptElementDefinition> scriptElements;
  std::vector<ActionDefinition> actions;
  std::vector<ToolDefinition> tools;
  // Palette panels (offered by the host's panel list), dialogs and data-exchange handlers.
  std::vector<PanelDefinition> panels;
  std::vector<PanelDefinition> dialogs;
  std::vector<DataExchangeHandlerDefinition> dataExchangeHandlers;
  std::vector<ScriptProviderDefinition> scriptProviders;
};

}  // namespace hs
