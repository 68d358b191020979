#pragma once
// The text of a text-carrier item.

#include "host/base/PMString.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On the stand-in's text-path items (0xB301), persistent; fixtures set the text.
class ITextCarrier : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITEXTCARRIER;

  virtual PMString GetText() const = 0;
  virtual void SetText(const PMString& text) = 0;
};

}  // namespace hs
