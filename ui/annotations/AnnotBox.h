#pragma once
// The box two tracked points span.

#include "commonZi/Annotations/VyAnnotRect.h"
#include "host/base/PMPoint.h"

/** Per axis: from the current coordinate when it lies more than 1e-8 below the start, else from
    the start; the extent is the distance. */
inline VyAnnotRect AnnotBox(const hs::PMPoint& start, const hs::PMPoint& current)
{
    constexpr double kTolerance = 1e-8;
    VyAnnotRect box;
    if (current.x < start.x - kTolerance)
        box.x = current.x, box.width = start.x - current.x;
    else
        box.x = start.x, box.width = current.x - start.x;
    if (current.y < start.y - kTolerance)
        box.y = current.y, box.height = start.y - current.y;
    else
        box.y = start.y, box.height = current.y - start.y;
    return box;
}
