#pragma once
// Where each "interface + slot" of the host's published API lives in the stand-in.
//
// The host's programming interface is numbered by interface ID and virtual slot (slots 0-2 are
// QueryInterface, AddRef and Release). The stand-in gives each such slot a named method instead
// of reproducing the vtable; this table is the one place that records the correspondence.

#include <cstdint>

namespace hs {

struct SlotMapping {
  const char* holder;      // the object or interface as the host's API names it
  std::uint32_t iid;       // its interface ID, 0 where the API names none
  int slot;
  const char* method;      // the stand-in's method
};

inline constexpr SlotMapping kSlotMap[] = {
    // The session (GetExecutionContextSession).
    {"session", 0, 6, "ISession::QueryApplication"},
    {"session", 0, 8, "ISession::QueryWorkspace"},
    {"session", 0, 9, "ISession::QueryCommandProcessor"},
    {"active context", 0, 3, "IActiveContext::GetContextSelection"},
    {"plug-in list", 0x10E, 5, "IPlugInList::GetPathName"},
    {"document-open options", 0xE0C, 10, "ISessionDocumentOptions::IsSilentOpen"},
    {"interface colours", 0x2203, 5, "IInterfaceColors::GetRGBComponents"},
    {"progress state", 0x10B, 3, "IProgressState::SetProgressActive"},
    // The session workspace (QuerySessionPreferences).
    {"workspace user name", 0xA429, 4, "IUserNamePrefs::SetUserName"},
    {"workspace option", 0xA41C, 18, "IWorkspaceOptions::SetOption"},
    {"interface scaling", 0x16489, 3, "IInterfaceScalingPrefs::GetScaling"},
    // The application.
    {"application", 0x112, 21, "IApplication::GetMainWindowHandle"},
    // Databases.
    {"database", 0, 31, "IDataBase::BeginTransaction"},
    {"database", 0, 32, "IDataBase::EndTransaction"},
    // Tools.
    {"tool-box utilities", 0x19B, 3, "IToolBoxUtils::SetActiveTool"},
    {"tool-box utilities", 0x19B, 4, "IToolBoxUtils::QueryActiveTool"},
    {"tool-box utilities", 0x19B, 8, "IToolBoxUtils::QueryTool"},
    {"tool", 0, 22, "ITool::GetToolKind"},
    // The plug-in object.
    {"plug-in", 0, 0, "IPlugIn::Load"},
    {"plug-in", 0, 1, "IPlugIn::Unload"},
    {"plug-in", 0, 2, "IPlugIn::CanUnload"},
    {"plug-in", 0, 3, "IPlugIn::IsReady"},
    {"plug-in", 0, 4, "IPlugIn::Reset"},
    {"plug-in", 0, 5, "IPlugIn::GetPluginID"},
    {"plug-in", 0, 6, "IPlugIn::SetPluginID"},
    {"plug-in", 0, 7, "IPlugIn::GetResources"},
    {"plug-in", 0, 8, "IPlugIn::GetRegistrations"},
    {"plug-in", 0, 9, "IPlugIn::~IPlugIn"},
    // Byte streams.
    {"transfer bytes", 0, 0, "IXferBytes::~IXferBytes"},
    {"transfer bytes", 0, 1, "IXferBytes::Read"},
    {"transfer bytes", 0, 2, "IXferBytes::Write"},
    {"transfer bytes", 0, 3, "IXferBytes::Seek"},
    {"transfer bytes", 0, 4, "IXferBytes::Flush"},
    {"transfer bytes", 0, 5, "IXferBytes::GetStreamState"},
    {"transfer bytes", 0, 6, "IXferBytes::SetEndOfStream"},
};

}  // namespace hs
