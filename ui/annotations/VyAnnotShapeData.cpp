// The list of shapes on the trackers and the sprite.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "ui/annotations/IVyAnnotShapeData.h"

namespace
{

class VyAnnotShapeData final : public hs::CPMUnknown<IVyAnnotShapeData>
{
public:
    explicit VyAnnotShapeData(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    // Copies the pointers, not the shapes: the caller's vector may go away afterwards, but the
    // shapes stay someone else's.
    void SetShapes(const std::vector<VyAnnotShape*>& shapes) override { shapes_ = shapes; }
    // Refers to the member itself, so the next SetShapes changes what the holder of this reference
    // sees.
    const std::vector<VyAnnotShape*>& GetShapes() const override { return shapes_; }

private:
    std::vector<VyAnnotShape*> shapes_;
};

} // namespace

HS_REGISTER_IMPLEMENTATION(VyAnnotShapeData, kVyAnnotShapeDataImpl);
