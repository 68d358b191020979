#pragma once
// A shape's geometry at the start of a drag.

#include "commonZi/Annotations/VyAnnotPoint.h"
#include "commonZi/Annotations/VyAnnotRect.h"

/** The bounds and the position a shape had when a drag began; resizing is computed from it. */
struct VyAnnotPlaceData
{
    VyAnnotRect bounds;
    VyAnnotPoint position;
};
