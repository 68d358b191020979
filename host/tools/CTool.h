#pragma once
// The base of tools.

#include "host/framework/CPMUnknown.h"
#include "host/objects/ObjectModel.h"
#include "host/tools/ITool.h"
#include "host/tools/ToolState.h"

namespace hs {

// The tool's class is its boss's; its type and kind are those the resource tables declare for it.
// Select and Deselect do nothing: a tool overrides them to add what it needs while active. The
// tool types (ITool::ToolType bits) come with the construction; a tool's Init names it and
// places its toolbox widget with SetName and InitWidget.
class CTool : public CPMUnknown<ITool> {
public:
  explicit CTool(IPMUnknown* boss, int32 toolTypes = 0) : CPMUnknown(boss), toolTypes_(toolTypes) {}

  ClassID GetToolClass() const override { return GetClass(fBoss); }
  ClassID GetToolType() const override {
    auto tool = ToolState::Running()->Find(GetToolClass());
    return tool ? tool->toolType : kInvalidClass;
  }
  int32 GetToolKind() const override {
    auto tool = ToolState::Running()->Find(GetToolClass());
    return tool ? tool->kind : kOtherTool;
  }
  PMString GetName() const override { return name_; }
  WidgetID GetToolboxWidget() const override { return widget_; }
  bool16 IsToolOfType(int32 toolType) const override { return (toolTypes_ & toolType) != 0 ? kTrue : kFalse; }
  uint32 GetToolCode() const override { return 0; }

protected:
  // The name is the key translated through the string table of the plug-in the key names.
  void SetName(const PMString& key) {
    name_ = key;
    name_.Translate();
  }
  void InitWidget(WidgetID widget) { widget_ = widget; }

private:
  int32 toolTypes_;
  PMString name_;
  WidgetID widget_;
};

}  // namespace hs
