#pragma once
// A layout tool of the host.

#include "host/base/PMString.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

class ITool : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITOOL;
  enum ToolKind : int32 { kOtherTool = 0, kTextTool = 1 };
  // The tool types a tool is of (bits; IsToolOfType asks one).
  enum ToolType : int32 { kSelectionToolType = 1, kCreationToolType = 64 };

  virtual ClassID GetToolClass() const = 0;
  virtual ClassID GetToolType() const = 0;
  virtual int32 GetToolKind() const = 0;
  // Called once, after the host made the tool's boss: sets the name and the toolbox widget.
  virtual void Init() {}
  virtual PMString GetName() const = 0;
  virtual WidgetID GetToolboxWidget() const = 0;
  virtual bool16 IsToolOfType(int32 toolType) const = 0;
  // The four-character code query that follows IsToolOfType (0: none given).
  virtual uint32 GetToolCode() const = 0;
  // The host calls these when the tool becomes, and stops being, the active tool of its type.
  virtual void Select() {}
  virtual void Deselect() {}
};

}  // namespace hs
