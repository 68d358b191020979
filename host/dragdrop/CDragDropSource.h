#pragma once
// The base of drag sources.

#include "host/dragdrop/IDragDropSource.h"
#include "host/framework/CPMUnknown.h"

namespace hs {

// Starts no drag and adds nothing; its outline is the frame of the control view on the same boss
// (in the view's own coordinates).
class CDragDropSource : public CPMUnknown<IDragDropSource> {
public:
  explicit CDragDropSource(IPMUnknown* boss) : CPMUnknown(boss) {}

  bool16 IsDragStart(const DragStart&) override { return kFalse; }
  SysRgn DoMakeDragOutlineRegion(const DragStart& event) override;
  bool16 AddDragContent(IDragDropController*) override { return kFalse; }
  IDataBase* GetSourceDataBase() const override { return nullptr; }
};

}  // namespace hs
