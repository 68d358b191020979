#pragma once
// A graphics port that draws what it is given into a page or picture.

#include "host/drawing/IGraphicsPort.h"
#include "host/geometry/PMMatrix.h"

namespace hs {

// Draws port calls into the output of a view's drawing (the page of a PDF, a picture). Paths are
// built by slots 4 to 10 and used up by a fill or stroke; slot 24 sets the opacity of both fill
// and stroke; text shows in the machine's face of the selected font (a family name, optionally
// followed by a style name; a family the machine lacks by its substitute), in the current colour. A restore without a matching save is ignored.
class RenderPort : public IGraphicsPort {
public:
  // Host: the matrix taking the coordinates of the calls that follow to the spread's; not a port
  // slot and not recorded. Identity until set.
  virtual void SetTransform(const PMMatrix& toSpread) = 0;
};

}  // namespace hs
