#pragma once
// The table frame anchored in a story.

#include "host/base/UIDRef.h"
#include "host/objects/IPMUnknown.h"
#include "host/tables/TableIDs.h"

namespace hs {

// On the table frame (0xB62E), persistent.
class ITableFrame : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITABLEFRAME;
  // Slot 3: the table model.
  virtual UIDRef GetModelRef() const = 0;
  virtual void SetModel(UID model) = 0;
};

}  // namespace hs
