/*
 * Has text drawn with the insertion point adornment when the marker data on the same object holds
 * a positive id.
 */
#include "InDesignModel/ContentManager/ZelInsPointAttrReport.h"

#include "InDesignModel/Core/ZelEntryPoint.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IZelInsPointDataAttr.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/text/IDrawingStyle.h"

HS_REGISTER_IMPLEMENTATION(ZelInsPointAttrReport, kZelInsPointAttrReportImpl);

void ZelInsPointAttrReport::AddAdornment(hs::IPMUnknown*, hs::IDrawingStyle* drawingStyle)
{
    GuardEntryPoint("insertion point adornment", [&] {
        if (!drawingStyle)
            return;
        const hs::InterfacePtr<IZelInsPointDataAttr> marker(this, IZelInsPointDataAttr::kDefaultIID);
        // An id of 7 adds the adornment; 0, a negative id or a missing marker interface leaves the
        // drawing style unchanged.
        if (marker && marker->GetId() > 0)
            drawingStyle->AddAdornment(kZelInsPointAttrBoss, kZelInsPointAdornmentBoss, 0);
    });
}
