/*
 * Lists, as constant data, which named C++ method corresponds to which numbered virtual slot of
 * the host's API. Each row joins a holder, an interface ID and a slot to a method name, and the
 * rows are grouped by subject, not sorted by number. The names are plain text, so the compiler
 * does not tie them to the real methods: after a rename or a change of slot, the row has to be
 * edited by hand. The table is partial; the session rows, for instance, give slots 6, 8 and 9 but
 * not 7.
 */
#pragma once
// Where each "interface + slot" of the host's published API lives in the stand-in.
//
// The host's programming interface is numbered by interface ID and virtual slot (slots 0-2 are
// QueryInterface, AddRef and Release). The stand-in gives each such slot a named method instead
// of reproducing the vtable; this table is the one place that records the correspondence.

#include <cstdint>

namespace hs {

// One row of the table. It is an aggregate filled by position, so the order of the fields is part
// of its contract. Swapping iid and slot in a row would still compile, since both are integers and
// the constants fit either type, and the row would then be silently wrong. The pointers refer to
// string literals, which live as long as the program, so a row can be copied freely and nothing
// has to be freed.
struct SlotMapping {
  // A descriptive label, not a C++ type name. It is needed to tell rows apart when iid is 0:
  // "responder" and "idle task" both have a row with ID 0 and slot 3, so ID and slot alone would
  // not separate them.
  const char* holder;      // the object or interface as the host's API names it
  // 0 does not show that the interface lacks an ID in this program: the active context has 0 here,
  // yet IActiveContext declares IID_IACTIVECONTEXT. A search by ID must therefore treat 0 as "not
  // given" and fall back on the holder. Among the rows with a nonzero ID, each pair of ID and slot
  // occurs once.
  std::uint32_t iid;       // its interface ID, 0 where the API names none
  // Counted from zero over the whole virtual table, inherited entries included. For an interface
  // that starts with the three IPMUnknown methods, the first method of its own is slot 3;
  // IObserver::Update at 3 is thus the fourth entry, and LazyUpdate at 10 the eleventh. The
  // plug-in and transfer-bytes rows begin at slot 0, so those tables do not start with these three
  // methods.
  int slot;
  // Written as Class::Method, with destructors included where they take up a slot. The text is
  // meant for reading: the QueryCommandProcessor row adds a remark in brackets, so an exact
  // comparison with the bare method name would miss it.
  const char* method;      // the stand-in's method
};

// The array takes its length from its rows and has no end marker, so walk it with a range-based
// for loop or std::size. As an inline constexpr variable it is a single object shared by the
// source files that include the header. To find a row, scan from the start: for ID 0x502 and slot
// 10 the scan passes the "spread" row with slot 8 and stops at ISpread::GetNthPageUID. A new row
// should keep its pair of holder and slot unique, and a slot with no row, such as 9 of "spread",
// means only that nothing is recorded for it.
inline constexpr SlotMapping kSlotMap[] = {
    // The session (GetExecutionContextSession).
    {"session", 0, 6, "ISession::QueryApplication"},
    {"session", 0, 8, "ISession::QueryWorkspace"},
    {"session", 0, 9, "ISession::QueryCommandProcessor (answers 4122 = 0x101A)"},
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
    // Commands and their history (the session's command processor; 4122 is 0x101A).
    {"command history", 0x101A, 6, "ICommandHistory::UndoSteps"},
    // Observers and lazy notification data.
    {"observer", 0x11A, 3, "IObserver::Update"},
    {"observer", 0x11A, 4, "IObserver::AutoAttach"},
    {"observer", 0x11A, 5, "IObserver::AutoDetach"},
    {"observer", 0x11A, 6, "IObserver::SetAttachIID"},
    {"observer", 0x11A, 7, "IObserver::GetAttachIID"},
    {"observer", 0x11A, 8, "IObserver::SetEnabled"},
    {"observer", 0x11A, 9, "IObserver::IsEnabled"},
    {"observer", 0x11A, 10, "IObserver::LazyUpdate"},
    {"lazy notification data", 0, 1, "LazyNotificationData::Prepare"},
    {"lazy notification data", 0, 2, "LazyNotificationData::CreateDeliveryCopy"},
    {"lazy notification data", 0, 3, "LazyNotificationData::Delivered"},
    {"lazy notification data", 0, 4, "LazyNotificationData::CanMerge"},
    {"lazy notification data", 0, 5, "LazyNotificationData::~LazyNotificationData"},
    {"lazy notification data", 0, 6, "LazyNotificationData::Reset"},
    // Services, responders, idle tasks, the command interceptor.
    {"service provider", 0, 3, "IK2ServiceProvider::GetName"},
    {"service provider", 0, 4, "IK2ServiceProvider::GetServiceID"},
    {"service provider", 0, 5, "IK2ServiceProvider::IsDefaultServiceProvider"},
    {"service provider", 0, 6, "IK2ServiceProvider::GetInstantiationPolicy"},
    {"service provider", 0, 7, "IK2ServiceProvider::HasMultipleIDs"},
    {"service provider", 0, 8, "IK2ServiceProvider::GetServiceIDs"},
    {"service provider", 0, 9, "IK2ServiceProvider::GetThreadingPolicy"},
    {"responder", 0, 3, "IResponder::GetResponderService"},
    {"responder", 0, 4, "IResponder::Respond"},
    {"responder", 0, 5, "IResponder::SignalFailed"},
    {"start-up service", 0, 3, "IStartupShutdownService::Startup"},
    {"start-up service", 0, 4, "IStartupShutdownService::Shutdown"},
    {"idle task", 0, 3, "IIdleTask::RunTask"},
    {"idle task", 0, 4, "IIdleTask::InstallTask"},
    {"idle task", 0, 5, "IIdleTask::UninstallTask"},
    {"idle task", 0, 6, "IIdleTask::TaskName"},
    {"command interceptor", 0, 3, "ICommandInterceptor::InterceptProcessCommand"},
    {"command interceptor", 0, 4, "ICommandInterceptor::InterceptScheduleCommand"},
    {"command interceptor", 0, 5, "ICommandInterceptor::InterceptExecuteDynamic"},
    {"command interceptor", 0, 6, "ICommandInterceptor::CommandProcessed"},
    {"command interceptor", 0, 7, "ICommandInterceptor::CommandScheduled"},
    {"command interceptor", 0, 8, "ICommandInterceptor::InterceptExecuteImmediate"},
    {"command interceptor", 0, 9, "ICommandInterceptor::~ICommandInterceptor"},
    {"command interceptor", 0, 10, "ICommandInterceptor::InterceptUndo"},
    {"command interceptor", 0, 11, "ICommandInterceptor::InterceptRedo"},
    {"command interceptor", 0, 12, "ICommandInterceptor::InterceptBeginSequence"},
    {"command interceptor", 0, 13, "ICommandInterceptor::InterceptEndSequence"},
    // Documents, their signals and the document utilities.
    {"document", 0xE02, 7, "IDocument::IsReadOnly"},
    {"document", 0xE02, 9, "IDocument::IsConverted"},
    {"file data", 0xE03, 4, "ISysFileData::GetSysFile"},
    {"document signal data", 0xE1E, 4, "IDocumentSignalData::GetTargetData"},
    {"document signal data", 0xE1E, 5, "IDocumentSignalData::GetFile"},
    {"document signal data", 0xE1E, 6, "IDocumentSignalData::GetDocument"},
    {"document utilities", 0x15F, 6, "IDocumentUtils::DoSaveACopy"},
    {"layout UI utilities", 0x1D03E, 4, "ILayoutUIUtils::GetFrontDocument"},
    {"layout UI utilities", 0x1D03E, 12, "ILayoutUIUtils::GetPageList"},
    {"layout UI utilities", 0x1D03E, 19, "ILayoutUIUtils::EndScope"},
    {"layout UI utilities", 0x1D03E, 20, "ILayoutUIUtils::BeginScope"},
    // Layout.
    {"spread", 0x502, 8, "ISpread::GetNumPages"},
    {"spread", 0x502, 10, "ISpread::GetNthPageUID"},
    {"duplicate-pages data", 0x1005, 3, "IDuplicatePagesData::Set"},
    {"geometry", 0x16C8, 3, "IGeometry::GetPathBoundingBox"},
    {"description", 0x2C75, 3, "IDescription::SetSourceChoice"},
    {"description", 0x2C75, 5, "IDescription::SetDescription"},
    // Text and tables.
    {"text model", 0x202, 6, "ITextModel::QueryStrand"},
    {"text model", 0x202, 12, "ITextModel::GetPrimaryStoryThreadSpan"},
    {"text model", 0x202, 13, "ITextModel::GetStoryTextEnd"},
    {"attribute strand", 0x20A, 8, "IAttributeStrand::GetLocalOverrides"},
    {"text-attribute utilities", 0x28D, 10, "ITextAttributeUtils::BuildClearTextAttrCmd"},
    {"text frame", 0xCA12, 10, "ITextFrameColumn::GetColumnAt"},
    {"table frame", 0xB62E, 3, "ITableFrame::GetModelRef"},
    {"table model", 0xB606, 70, "ITableModel::GetCellContentType"},
    {"cell threads", 0x26C, 3, "ITableCellThreads::GetCellThread"},
    {"cell threads", 0x26C, 6, "ITableCellThreads::GetCellTextRange"},
    {"attribute report", 0, 3, "IAttrReport::Answer3"},
    {"attribute report", 0, 4, "IAttrReport::Answer4"},
    {"attribute report", 0, 5, "IAttrReport::Answer5"},
    {"attribute report", 0, 6, "IAttrReport::Answer6"},
    {"attribute report", 0, 7, "IAttrReport::Answer7"},
    {"attribute report", 0, 8, "IAttrReport::AddAdornment"},
    {"attribute report", 0, 9, "IAttrReport::AppendDescription"},
    {"attribute report", 0, 11, "IAttrReport::Answer11"},
    {"attribute report", 0, 12, "IAttrReport::Answer12"},
    {"drawing style", 0, 88, "IDrawingStyle::AddAdornment"},
    // Byte streams.
    {"transfer bytes", 0, 0, "IXferBytes::~IXferBytes"},
    {"transfer bytes", 0, 1, "IXferBytes::Read"},
    {"transfer bytes", 0, 2, "IXferBytes::Write"},
    {"transfer bytes", 0, 3, "IXferBytes::Seek"},
    {"transfer bytes", 0, 4, "IXferBytes::Flush"},
    {"transfer bytes", 0, 5, "IXferBytes::GetStreamState"},
    {"transfer bytes", 0, 6, "IXferBytes::SetEndOfStream"},
    // PDF export presets (the session workspace's list, the settings of one preset, the command data).
    {"PDF export preset list", 0x2513, 3, "IPDFPresetList::GetNumPresets"},
    {"PDF export preset list", 0x2513, 4, "IPDFPresetList::GetNthPresetName"},
    {"PDF export preset list", 0x2513, 6, "IPDFPresetList::IsNthPresetUserPreset"},
    {"PDF export preset list", 0x2513, 7, "IPDFPresetList::IsNthPresetChanged"},
    {"PDF export preset list", 0x2513, 8, "IPDFPresetList::FindPreset"},
    {"PDF export preset list", 0x2513, 23, "IPDFPresetList::EditPreset"},
    {"PDF export preset list", 0x2513, 28, "IPDFPresetList::GetNthPresetRef"},
    {"PDF export settings", 0x2507, 153, "IPDFExportPrefs::SetDescription"},
    {"PDF export settings", 0x2507, 154, "IPDFExportPrefs::GetDescription"},
    {"PDF export settings", 0x2507, 157, "IPDFExportPrefs::ReadFromFile"},
    {"PDF export settings", 0x2507, 158, "IPDFExportPrefs::WriteToFile"},
    {"PDF export settings", 0x2507, 163, "IPDFExportPrefs::SetName"},
    {"PDF preset command data", 0xBC06, 3, "IPDFPresetCmdData::SetIndex"},
    {"PDF preset command data", 0xBC06, 5, "IPDFPresetCmdData::SetName"},
    {"PDF preset command data", 0xBC06, 7, "IPDFPresetCmdData::SetWorkspace"},
    {"PDF preset command data", 0xBC06, 9, "IPDFPresetCmdData::SetTarget"},
};

}  // namespace hs
