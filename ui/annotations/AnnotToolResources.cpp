/*
 * Builds the table rows from which the host can create the annotation tools, their trackers and
 * the drag sprite. Each row ties a boss to the implementations that answer its interfaces. The
 * rows are appended to the caller's table, and the provider and tool lists then refer to the
 * bosses by class ID.
 */
#include "ui/annotations/AnnotToolResources.h"

#include "host/base/HostConstants.h"
#include "host/plugins/PlugInResources.h"
#include "host/tools/TrackerIDs.h"
#include "host/tools/TrackerRegisterProvider.h"
#include "host/tracking/TrackingIDs.h"
#include "ui/annotations/AnnotToolIDs.h"

void AddAnnotToolResources(hs::PlugInResources& resources)
{
    // Every tracker boss has the same shape: its own tracker implementation beside the common
    // shape data.
    const auto tracker = [&resources](hs::ClassID boss, hs::ImplementationID implementation) {
        resources.bosses.push_back(
            {boss, {{hs::IID_ITRACKER, implementation}, {IID_IVYANNOTSHAPEDATA, kVyAnnotShapeDataImpl}}});
    };
    resources.bosses.push_back({kAnnotTextToolBoss, {{hs::IID_ITOOL, kAnnotTextToolImpl}}});
    resources.bosses.push_back({kAnnotSketchToolBoss, {{hs::IID_ITOOL, kAnnotSketchToolImpl}}});
    resources.bosses.push_back({kAnnotSelectToolBoss,
                                {{hs::IID_ITOOL, kAnnotSelectToolImpl},
                                 {IID_IVYANNOTSELECTEVENTHANDLER, kVyAnnotSelectEventHandlerImpl}}});
    tracker(kAnnotTextTrackerBoss, kAnnotTextTrackerImpl);
    tracker(kAnnotSketchTrackerBoss, kAnnotSketchTrackerImpl);
    tracker(kAnnotSelectTrackerBoss, kAnnotSelectTrackerImpl);
    // The sprite reads its shapes from the shape data on its own boss, where AnnotTracker puts
    // them; without this pair it would draw none.
    resources.bosses.push_back(
        {kAnnotSpriteBoss, {{hs::IID_ISPRITE, kAnnotSpriteImpl}, {IID_IVYANNOTSHAPEDATA, kVyAnnotShapeDataImpl}}});
    resources.bosses.push_back({kAnnotTrackerRegisterBoss,
                                {{hs::IID_IK2SERVICEPROVIDER, hs::kTrackerRegisterProviderImpl},
                                 {hs::IID_ITRACKERREGISTER, kAnnotTrackerRegisterImpl}}});
    resources.serviceProviders.push_back({kAnnotTrackerRegisterBoss});
    for (const hs::ClassID tool : {kAnnotTextToolBoss, kAnnotSketchToolBoss, kAnnotSelectToolBoss})
        resources.tools.push_back({tool, hs::kDefaultToolType, 0});
}
