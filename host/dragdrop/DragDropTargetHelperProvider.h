#pragma once
// The host's service provider of drop-target flavour helpers.

#include "host/base/HostIDs.h"

namespace hs {

// Answers kDragDropTargetHelperService: a plug-in's boss with this implementation beside its
// IDragDropTargetFlavorHelper is offered the page items under a drop.
inline constexpr ImplementationID kDragDropTargetHelperProviderImpl{0x7F107400};

}  // namespace hs
