#pragma once
// Where a hyperlink leads.

#include "host/base/PMString.h"
#include "host/hyperlinks/HyperlinkIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On destinations (0x13503), persistent: type (kTextAnchorDestination, kURLDestination), name and
// URL (UTF-8).
class IHyperlinkDestination : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IHYPERLINKDESTINATION;

  virtual int32 GetType() const = 0;
  virtual PMString GetName() const = 0;
  virtual PMString GetURL() const = 0;
  virtual void Set(int32 type, const PMString& name, const PMString& url) = 0;
};

}  // namespace hs
