#pragma once
// The character style applied at a position of an attribute's source.

#include "host/base/HostTypes.h"
#include "host/base/UIDRef.h"

class VyAttributes;

/** The character style that the source's character strand applies at the position; an invalid
    reference without a source, strand or style. */
hs::UIDRef VyAppliedCharStyle(const VyAttributes& attribute, hs::int32 position);
