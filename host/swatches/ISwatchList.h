#pragma once
// The swatches of a document.

#include "host/base/PMString.h"
#include "host/objects/IPMUnknown.h"
#include "host/swatches/SwatchIDs.h"

namespace hs {

// On the document's workspace (0x1F02), persistent: the swatch UIDs in list order. Names are
// unique within a list.
class ISwatchList : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISWATCHLIST;

  virtual int32 GetNumSwatches() const = 0;
  // kInvalidUID outside the list.
  virtual UID GetNthSwatch(int32 index) const = 0;
  // The swatch of the name (exact comparison); kInvalidUID when none.
  virtual UID FindSwatch(const PMString& name) const = 0;
  virtual std::vector<UID> GetSwatches() const = 0;
  // The host's bookkeeping (the add-swatch command).
  virtual void AddSwatch(UID swatch) = 0;
};

}  // namespace hs
