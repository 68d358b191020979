#pragma once
// The shapes an annotation sprite draws.

#include "host/objects/IPMUnknown.h"
#include "ui/annotations/AnnotToolIDs.h"

#include <vector>

class VyAnnotShape;

/** A list of shapes, not owned; on the trackers and the sprite so that a tracker tells its sprite
    what to draw. */
class IVyAnnotShapeData : public hs::IPMUnknown
{
public:
    static constexpr hs::PMIID kDefaultIID = IID_IVYANNOTSHAPEDATA;

    virtual void SetShapes(const std::vector<VyAnnotShape*>& shapes) = 0;
    virtual const std::vector<VyAnnotShape*>& GetShapes() const = 0;
};
