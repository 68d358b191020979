#pragma once
// Building attribute commands for a range of text.

#include "host/objects/IPMUnknown.h"
#include "host/text/TextIDs.h"

#include <vector>

namespace hs {

class ICommand;
class ITextModel;

// On the utilities (0x28D). Each answers a new command with one reference for the caller, or
// null (no text model, or the attribute is not an object).
class ITextAttributeUtils : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITEXTATTRUTILS;

  // Applies the attribute to the range on the strand (0x235 or 0x236).
  virtual ICommand* BuildApplyTextAttrCmd(const ITextModel* model, int32 start, int32 length, const IPMUnknown* attribute,
                                          ClassID strand) = 0;
  // Slot 10: removes the overrides of the classes on the range of the strand.
  virtual ICommand* BuildClearTextAttrCmd(const ITextModel* model, int32 start, int32 length,
                                          const std::vector<ClassID>& classes, ClassID strand) = 0;
};

}  // namespace hs
