#pragma once
// The link side of placed content: its import options.

#include "host/links/LinkIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On placed content and on stories (0x8C1F), persistent: the two import-option flags the content
// was placed with (both true unless set otherwise).
class ILinkObject : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ILINKOBJECT;

  virtual bool16 GetImportOption1() const = 0;
  virtual bool16 GetImportOption2() const = 0;
  virtual void SetImportOptions(bool16 option1, bool16 option2) = 0;
};

}  // namespace hs
