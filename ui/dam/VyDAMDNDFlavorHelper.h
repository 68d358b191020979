#pragma once
// The drop side of the asset flavour: empty graphic frames take an asset.

#include "host/dragdrop/CDragDropTargetFlavorHelper.h"

/**
    Accepts a drag of the asset flavour only on an empty graphic frame. The drop downloads the
    asset's exchange file next to the front document under the name the server gives, places it
    into the frame as a link and stores the asset id in the frame's record. Main thread only.
*/
class VyDAMDNDFlavorHelper final : public hs::CDragDropTargetFlavorHelper
{
public:
    explicit VyDAMDNDFlavorHelper(hs::IPMUnknown* boss) : CDragDropTargetFlavorHelper(boss) {}

    hs::DragTargetResponse AcceptsDrag(hs::IPMUnknown* target, hs::IDragDropController* dragData) override;
    /** 0 when placed; 1 for any action but the drop, an id the drag does not carry, a download that
        gave no file, or a failed placement (the frame then stays as it was). */
    hs::ErrorCode PerformDrop(hs::IPMUnknown* target, hs::IDragDropController* controller, hs::int32 action) override;
};
