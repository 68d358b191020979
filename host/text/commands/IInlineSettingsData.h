#pragma once
// The settings of the inline set-up command.

#include "host/base/PMString.h"
#include "host/objects/IPMUnknown.h"
#include "host/text/TextIDs.h"

namespace hs {

// On the inline set-up command (0x2D4, interface 0x23B): two settings and a text, which the
// stand-in keeps and journals but gives no meaning (all three start 0, 0 and empty).
class IInlineSettingsData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IINLINESETTINGSDATA;

  virtual void Set(int32 first, int32 second, const PMString& text) = 0;
  virtual int32 GetFirst() const = 0;
  virtual int32 GetSecond() const = 0;
  virtual const PMString& GetText() const = 0;
};

}  // namespace hs
