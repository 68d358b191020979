#pragma once
// The owner of a composed line.

#include "host/objects/IPMUnknown.h"
#include "host/text/ComposedLineIDs.h"

namespace hs {

class ITextModel;

// On a composed-line object: the line is its own owner (its owner answers 0x24C with the line's
// segment).
class IComposedLineOwner : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ICOMPOSEDLINEOWNER;
  // Slot 101: the text model of the line's story, with one reference for the caller.
  virtual ITextModel* QueryTextModel() const = 0;
};

}  // namespace hs
