// The registration of the annotation tools' trackers.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/tools/ITracker.h"
#include "ui/annotations/AnnotGuard.h"
#include "ui/annotations/AnnotToolIDs.h"

namespace
{

/** For the layout widget: the text-note, sketch and select tools with their trackers. */
class AnnotTrackerRegister final : public hs::CPMUnknown<hs::ITrackerRegister>
{
public:
    explicit AnnotTrackerRegister(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    void Register(hs::ITrackerRegistry* registry) override
    {
        AnnotGuardedCall("annotation tracker registration", [registry] {
            if (registry == nullptr)
                return;
            registry->RegisterTracker(hs::kLayoutWidgetClass, kAnnotTextToolBoss, kAnnotTextTrackerBoss);
            registry->RegisterTracker(hs::kLayoutWidgetClass, kAnnotSketchToolBoss, kAnnotSketchTrackerBoss);
            registry->RegisterTracker(hs::kLayoutWidgetClass, kAnnotSelectToolBoss, kAnnotSelectTrackerBoss);
        });
    }
};

} // namespace

HS_REGISTER_IMPLEMENTATION(AnnotTrackerRegister, kAnnotTrackerRegisterImpl);
