#pragma once
// What a draw event carries.

#include "host/base/UIDRef.h"

namespace hs {

class IGraphicsPort;

// The device drawn on.
class IDrawTarget {
public:
  virtual ~IDrawTarget() = default;
  // The host's target slot 34: the drawing goes to a printer (or a print-like export).
  virtual bool16 IsPrinting() const = 0;
};

struct GraphicsData {
  IGraphicsPort* port = nullptr;
  IDrawTarget* target = nullptr;
};

struct DrawEventData {
  // The spread, master spread, page, layer or page item drawn.
  UIDRef object;
  // kDrawPrintingFlag when printing or exporting.
  uint32 flags = 0;
  GraphicsData* graphics = nullptr;
};

}  // namespace hs
