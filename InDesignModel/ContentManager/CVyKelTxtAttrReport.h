#pragma once
// The content tag's report to the host's text composer: its description and its highlight.

#include "host/framework/CPMUnknown.h"
#include "host/text/IAttrReport.h"

/**
    Part of the tag attribute class 0xC1A09. Slots 3 to 7 answer 0, 1, 0, 0, 2 and slots 11 and
    12 answer 1 and 0. A tag whose node id is above 0 asks the run's drawing style for the tag
    adornment (0xC1A09, 0x18620A, 0); the description is the translated text of
    "0x186200kKelAttrDescrStringKey". No exception leaves a slot. Main thread only.
*/
class CVyKelTxtAttrReport final : public hs::CPMUnknown<hs::IAttrReport>
{
public:
    explicit CVyKelTxtAttrReport(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    hs::int32 Answer3() const override { return 0; }
    hs::int32 Answer4() const override { return 1; }
    hs::int32 Answer5() const override { return 0; }
    hs::int32 Answer6() const override { return 0; }
    hs::int32 Answer7() const override { return 2; }
    /** Nothing without a drawing style or for a node id of 0 or less. */
    void AddAdornment(hs::IPMUnknown* composeData, hs::IDrawingStyle* drawingStyle) override;
    /** Appends the whole translated text after what the string holds. */
    void AppendDescription(hs::PMString& description) override;
    hs::int32 Answer11() const override { return 1; }
    hs::int32 Answer12() const override { return 0; }
};
