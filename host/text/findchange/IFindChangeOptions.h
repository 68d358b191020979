#pragma once
// The session's find/change settings.

#include "host/base/PMString.h"
#include "host/objects/IPMUnknown.h"
#include "host/text/TextIDs.h"

namespace hs {

// On the session workspace (0x8401): what the settings commands set; the settings stay for the
// session. Integer and bool settings are kept by the class of the command that set them.
class IFindChangeOptions : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IFINDCHANGEOPTIONS;
  virtual void SetValue(ClassID setting, int32 value) = 0;
  // -1 while the setting was never set.
  virtual int32 GetValue(ClassID setting) const = 0;
  virtual void SetFindText(const PMString& text) = 0;
  virtual void SetReplaceText(const PMString& text) = 0;
  virtual const PMString& GetFindText() const = 0;
  virtual const PMString& GetReplaceText() const = 0;
};

}  // namespace hs
