/*
 * Marks tagged text and describes it for the host: the adornment depends on the tag's value, the
 * description does not. Both methods do their work inside GuardEntryPoint.
 */
#include "InDesignModel/ContentManager/CVyKelTxtAttrReport.h"

#include "InDesignModel/Core/ZelEntryPoint.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IVyKelDataTagTextAttr.h"
#include "host/base/PMString.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/text/IDrawingStyle.h"

HS_REGISTER_IMPLEMENTATION(CVyKelTxtAttrReport, kCVyKelTxtAttrReportImpl);

void CVyKelTxtAttrReport::AddAdornment(hs::IPMUnknown*, hs::IDrawingStyle* drawingStyle)
{
    GuardEntryPoint("content tag adornment", [&] {
        if (!drawingStyle)
            return;
        const hs::InterfacePtr<IVyKelDataTagTextAttr> tag(this, IVyKelDataTagTextAttr::kDefaultIID);
        // A value of 1 adds the adornment; 0, -1 or a boss without the tag attribute leaves the
        // drawing style as it was.
        if (tag && tag->GetValue1() > 0)
            drawingStyle->AddAdornment(kVyKelDataTagTextAttrBoss, kVyKelTagAdornmentBoss, 0);
    });
}

void CVyKelTxtAttrReport::AppendDescription(hs::PMString& description)
{
    GuardEntryPoint("content tag description", [&] {
        hs::PMString text("0x186200kKelAttrDescrStringKey");
        text.Translate();
        description.Append(text);
    });
}
