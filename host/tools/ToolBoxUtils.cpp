// The host's tool-box utilities.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/journal/PlugInCall.h"
#include "host/tools/ITool.h"
#include "host/tools/IToolBoxUtils.h"
#include "host/tools/ToolState.h"

namespace hs {

namespace {

ITool* QueryToolOf(ClassID toolClass) {
  // The reference that QueryInterface adds passes to the caller, who has to release it. The result
  // is null when ToolState gives no boss for the class.
  IPMUnknown* boss = ToolState::Running()->GetToolBoss(toolClass);
  return boss ? static_cast<ITool*>(boss->QueryInterface(IID_ITOOL)) : nullptr;
}

class ToolBoxUtils final : public CPMUnknown<IToolBoxUtils> {
public:
  explicit ToolBoxUtils(IPMUnknown* boss) : CPMUnknown(boss) {}

  void SetActiveTool(ITool* tool, ClassID toolType) override {
    if (!tool) return;
    ClassID toolClass = tool->GetToolClass();
    // The tools' own calls are journaled apart ("tool-call"), so that "tool" lists only switches.
    InterfacePtr<ITool> previous(QueryActiveTool(toolType));
    // Tools are compared by class, not by pointer. Choosing the active tool again still sets and
    // journals it, but sends neither Deselect nor Select.
    const bool change = !previous || previous->GetToolClass() != toolClass;
    if (previous && change) {
      Journal::Write("tool-call", "deselect " + ToHex(previous->GetToolClass()));
      CallPlugIn("ITool::Deselect", [&] { previous->Deselect(); });
    }
    // The switch sits between the two hooks: the old tool gets Deselect while it is still the
    // active one, and the new tool is already active when its Select runs.
    ToolState::Running()->SetActive(toolType, toolClass);
    Journal::Write("tool", "active " + ToHex(toolClass) + " for type " + ToHex(toolType));
    if (change) {
      Journal::Write("tool-call", "select " + ToHex(toolClass));
      CallPlugIn("ITool::Select", [&] { tool->Select(); });
    }
  }

  // ToolState keeps the active tool as a class, so the tool itself is looked up at each call. Null
  // means that no tool is active for the type or that its class gives no tool.
  ITool* QueryActiveTool(ClassID toolType) const override {
    auto active = ToolState::Running()->GetActive(toolType);
    return active ? QueryToolOf(*active) : nullptr;
  }

  ITool* QueryTool(ClassID toolClass) const override { return QueryToolOf(toolClass); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(ToolBoxUtils, kToolBoxUtilsImpl);

}  // namespace hs
