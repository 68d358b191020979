#pragma once
// The IDs of the drop side of drag and drop (private block 023).

#include "host/base/HostIDs.h"

namespace hs {

// Providers of the drop-target helper service answer IDragDropTargetFlavorHelper beside
// IK2ServiceProvider.
inline constexpr PMIID IID_IDRAGDROPTARGETFLAVORHELPER{0x7F202331};
inline constexpr ServiceID kDragDropTargetHelperService{0x7F302331};

// The action code of a drop.
inline constexpr int32 kDropAction = 2;

}  // namespace hs
