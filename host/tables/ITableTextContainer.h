#pragma once
// The text model a table's text lives in.

#include "host/objects/IPMUnknown.h"
#include "host/tables/TableIDs.h"

namespace hs {

class ITextModel;

// On the table model (0xB64F): the table's story is the story that anchors it.
class ITableTextContainer : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITABLETEXTCONTAINER;
  // With a reference for the caller; null when the story is gone.
  virtual ITextModel* QueryTextModel() const = 0;
};

}  // namespace hs
