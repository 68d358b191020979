#pragma once
// What is loaded for placing.

#include "host/links/LinkIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On the document (0x7302), persistent: the placed content the import command loaded, not yet
// placed.
class IPlaceGun : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IPLACEGUN;

  // kInvalidUID when empty.
  virtual UID GetLoadedItem() const = 0;
  virtual bool16 IsLoaded() const = 0;
  virtual void Load(UID item) = 0;
  virtual void Clear() = 0;
};

}  // namespace hs
