#pragma once
// The description text of a page item.

#include "host/base/PMString.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On page items (0x2C75), persistent: where the description comes from (0 = the text set here)
// and the text.
class IDescription : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IDESCRIPTION;

  virtual int32 GetSourceChoice() const = 0;
  virtual void SetSourceChoice(int32 source) = 0;
  virtual PMString GetDescription() const = 0;
  virtual void SetDescription(const PMString& text) = 0;
};

}  // namespace hs
