#pragma once
// The drag-source side of a control view.

#include "host/dragdrop/DragStart.h"
#include "host/dragdrop/SysRgn.h"
#include "host/objects/IPMUnknown.h"
#include "host/views/ViewIDs.h"

namespace hs {

class IDataBase;
class IDragDropController;

// On a control view's boss (0x7502).
class IDragDropSource : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IDRAGDROPSOURCE;

  virtual bool16 IsDragStart(const DragStart& event) = 0;
  // The outline the host shows while dragging; the host deletes it. Null: no outline.
  virtual SysRgn DoMakeDragOutlineRegion(const DragStart& event) = 0;
  // Adds the content through the controller; true when content was added.
  virtual bool16 AddDragContent(IDragDropController* controller) = 0;
  virtual IDataBase* GetSourceDataBase() const = 0;
};

}  // namespace hs
