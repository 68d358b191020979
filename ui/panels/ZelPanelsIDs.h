#pragma once
// The host registrations of the palettes and their components.

#include "host/base/HostConstants.h"

// The insertion-point mark: the class that the model's insertion-point attribute report adds to the
// runs it adorns, and the adornment behind it.
inline constexpr hs::ClassID kZelInsPointAdornmentBoss{0x18625D};
inline constexpr hs::ImplementationID kZelInsPointAdornmentImpl{0x186286};
