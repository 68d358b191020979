#pragma once
// The text note behind a shape pointer.

#include "commonZi/Annotations/VyAnnotTextShape.h"

/** The shape as a text note; null for a null shape or one of another kind. */
inline VyAnnotTextShape* AsTextNote(VyAnnotShape* shape)
{
    return shape && shape->GetKind() == VyAnnotShape::kTextKind ? static_cast<VyAnnotTextShape*>(shape) : nullptr;
}
