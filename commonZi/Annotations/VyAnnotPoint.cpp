/*
 * Stores a point as two doubles; a failed read can leave x replaced.
 */
#include "commonZi/Annotations/VyAnnotPoint.h"

#include "common/VySerializer.h"

bool VyAnnotPoint::Write(VySerializer& out) const
{
    return out.WriteDouble(x_) && out.WriteDouble(y_);
}

bool VyAnnotPoint::Read(VySerializer& in)
{
    return in.ReadDouble(&x_) && in.ReadDouble(&y_);
}
