#pragma once
// The host's tool-box utilities.

#include "host/objects/IPMUnknown.h"

namespace hs {

class ITool;

// Reached with UtilsBoss::QueryUtils. The results carry a reference for the caller.
class IToolBoxUtils : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITOOLBOXUTILS;

  // Makes the tool the active one for the tool type (journaled).
  virtual void SetActiveTool(ITool* tool, ClassID toolType) = 0;
  // The active tool of the type, or null.
  virtual ITool* QueryActiveTool(ClassID toolType) const = 0;
  // The tool of the class, or null when no such tool is registered.
  virtual ITool* QueryTool(ClassID toolClass) const = 0;
};

}  // namespace hs
