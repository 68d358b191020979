#pragma once
// A layer of a document.

#include "host/base/PMString.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On document layers (0x302), persistent.
class IDocumentLayer : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IDOCUMENTLAYER;

  virtual PMString GetName() const = 0;
  virtual void SetName(const PMString& name) = 0;
};

}  // namespace hs
