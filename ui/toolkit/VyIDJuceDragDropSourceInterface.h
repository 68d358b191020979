#pragma once
// What the host's drag source of a palette asks the palette's component about a drag.

#include "host/dragdrop/DragStart.h"
#include "host/dragdrop/SysRgn.h"

namespace hs
{
class IDragDropController;
}

/**
    The drag side of a palette component (every JuceIDPanel). The host-side drag source of the
    palette's view passes the host's questions on; false makes the host do nothing for that step.
    Not deleted through this interface.
*/
class VyIDJuceDragDropSourceInterface
{
public:
    /** Whether a drag starts here, for the host's drag arguments. */
    virtual bool WillDrag(const hs::DragStart& event) = 0;
    /** Adds the dragged data through the controller; true when it did. */
    virtual bool DoAddDragContent(hs::IDragDropController* controller) = 0;
    /** True when region was set to the drag's outline (the host deletes it); on false the host's
        default outline is used. */
    virtual bool DoMakeDragOutlineRegion(hs::SysRgn& region) = 0;

protected:
    ~VyIDJuceDragDropSourceInterface() = default;
};
