#pragma once
// Whether the current drawing goes into a PDF.

#include "host/drawing/DrawIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On the utils boss (0x25D1).
class IPDFDrawUtils : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IPDFDRAWUTILS;

  // Slot 3.
  virtual bool16 IsDrawingPDF() const = 0;
};

}  // namespace hs
