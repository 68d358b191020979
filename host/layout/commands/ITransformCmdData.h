#pragma once
// The matrix of a transform or translate command.

#include "host/geometry/PMMatrix.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On the translate (0x2C44) and transform commands: the matrix applied to the items in spread
// coordinates about the spread's origin.
class ITransformCmdData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITRANSFORMCMDDATA;

  virtual const PMMatrix& GetMatrix() const = 0;
  virtual void SetMatrix(const PMMatrix& matrix) = 0;
};

}  // namespace hs
