#pragma once
// The base of tools.

#include "host/framework/CPMUnknown.h"
#include "host/objects/ObjectModel.h"
#include "host/runtime/Host.h"
#include "host/tools/ITool.h"
#include "host/tools/ToolState.h"

namespace hs {

// The tool's class is its boss's; its type and kind are those the resource tables declare for it.
// Select and Deselect do nothing: a tool overrides them to add what it needs while active.
class CTool : public CPMUnknown<ITool> {
public:
  explicit CTool(IPMUnknown* boss) : CPMUnknown(boss) {}

  ClassID GetToolClass() const override { return GetClass(fBoss); }
  ClassID GetToolType() const override {
    auto tool = Host::Get()->GetTools().Find(GetToolClass());
    return tool ? tool->toolType : kInvalidClass;
  }
  int32 GetToolKind() const override {
    auto tool = Host::Get()->GetTools().Find(GetToolClass());
    return tool ? tool->kind : kOtherTool;
  }
};

}  // namespace hs
