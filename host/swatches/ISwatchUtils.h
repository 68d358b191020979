#pragma once
// Swatches and page items.

#include "host/base/UIDList.h"
#include "host/objects/IPMUnknown.h"
#include "host/swatches/SwatchIDs.h"

namespace hs {

class ICommand;
class IDataBase;

// A utility interface (0x16D9).
class ISwatchUtils : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISWATCHUTILS;

  // What the swatch renders with (its reference as UID data 0x1004), for the fill command; null
  // when the UID is not a swatch. The caller releases it.
  virtual IPMUnknown* QueryRenderObject(IDataBase* db, UID swatch) const = 0;
  // Commands that hide or show the items; the caller releases them.
  virtual ICommand* CreateHideCommand(const UIDList& items) const = 0;
  virtual ICommand* CreateShowCommand(const UIDList& items) const = 0;
};

}  // namespace hs
