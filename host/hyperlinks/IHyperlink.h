#pragma once
// A hyperlink: a source and where it leads.

#include "host/base/PMString.h"
#include "host/base/UIDRef.h"
#include "host/hyperlinks/HyperlinkIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On hyperlinks (0x13502), persistent.
class IHyperlink : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IHYPERLINK;

  virtual UID GetSourceUID() const = 0;
  virtual UIDRef GetDestination() const = 0;
  // True when the target document is named by the hyperlink's own name.
  virtual bool16 IsNamedTarget() const = 0;
  virtual PMString GetName() const = 0;
  virtual void Set(const PMString& name, UID source, UID destination, bool16 namedTarget) = 0;
};

}  // namespace hs
