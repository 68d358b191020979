#pragma once
// A layout tool of the host.

#include "host/objects/IPMUnknown.h"

namespace hs {

class ITool : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITOOL;
  enum ToolKind : int32 { kOtherTool = 0, kTextTool = 1 };

  virtual ClassID GetToolClass() const = 0;
  virtual ClassID GetToolType() const = 0;
  virtual int32 GetToolKind() const = 0;
  // The host calls these when the tool becomes, and stops being, the active tool of its type.
  virtual void Select() {}
  virtual void Deselect() {}
};

}  // namespace hs
