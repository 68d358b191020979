// The drag feedback of the annotation trackers.

#include "commonZi/Annotations/VyAnnotShape.h"
#include "commonZi/Annotations/VyDrawContext.h"
#include "commonZi/Annotations/VyDrawContextImplement.h"
#include "host/tracking/CSprite.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "ui/annotations/AnnotGuard.h"
#include "ui/annotations/IVyAnnotShapeData.h"

#include <algorithm>

namespace
{

/** Draws the host's handles, then every shape of its IVyAnnotShapeData (pasteboard coordinates);
    its bounds are the union of the shapes' bounds with margin. */
class AnnotSprite final : public hs::CSprite
{
public:
    explicit AnnotSprite(hs::IPMUnknown* boss) : CSprite(boss) {}

    hs::PMRect GetBounds() override
    {
        return AnnotGuarded("annotation sprite bounds", hs::PMRect(), [this] {
            hs::PMRect bounds;
            bool any = false;
            for (VyAnnotShape* shape : Shapes())
            {
                double x = 0, y = 0, width = 0, height = 0;
                shape->GetBoundsWithMargin(x, y, width, height);
                const hs::PMRect area{x, y, x + width, y + height};
                bounds = any ? hs::PMRect{std::min(bounds.left, area.left), std::min(bounds.top, area.top),
                                          std::max(bounds.right, area.right), std::max(bounds.bottom, area.bottom)}
                             : area;
                any = true;
            }
            return bounds;
        });
    }

    void Draw(hs::IGraphicsPort* port) override
    {
        AnnotGuardedCall("annotation sprite drawing", [this, port] {
            CSprite::Draw(port);
            // The shapes draw through the registered back end on the sprite's port.
            VyDrawContext context;
            if (VyDrawContextImplement* backEnd = context.GetImplement())
                backEnd->SetGraphicsPort(port);
            for (VyAnnotShape* shape : Shapes())
                shape->Draw(context);
        });
    }

private:
    std::vector<VyAnnotShape*> Shapes() const
    {
        const hs::InterfacePtr<IVyAnnotShapeData> data(this, IVyAnnotShapeData::kDefaultIID);
        return data ? data->GetShapes() : std::vector<VyAnnotShape*>();
    }
};

} // namespace

HS_REGISTER_IMPLEMENTATION(AnnotSprite, kAnnotSpriteImpl);
