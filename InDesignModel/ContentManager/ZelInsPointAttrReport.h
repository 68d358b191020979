#pragma once
// The insertion-point marker's report to the host's text composer: its adornment.

#include "host/framework/CPMUnknown.h"
#include "host/text/IAttrReport.h"

/**
    Part of the insertion-point attribute class 0xC1A5B. Slots 3 to 7 answer 0, 1, 0, 0, 0 and
    slots 11 and 12 answer 1 and 0; the description is left as it is. A marker whose id is above 0
    asks the run's drawing style for the insertion-point adornment (0xC1A5B, 0x18625D, 0). No
    exception leaves a slot. Main thread only.
*/
class ZelInsPointAttrReport final : public hs::CPMUnknown<hs::IAttrReport>
{
public:
    explicit ZelInsPointAttrReport(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    hs::int32 Answer3() const override { return 0; }
    hs::int32 Answer4() const override { return 1; }
    hs::int32 Answer5() const override { return 0; }
    hs::int32 Answer6() const override { return 0; }
    hs::int32 Answer7() const override { return 0; }
    /** Nothing without a drawing style, without the marker's data or for an id of 0 or less. */
    void AddAdornment(hs::IPMUnknown* composeData, hs::IDrawingStyle* drawingStyle) override;
    void AppendDescription(hs::PMString&) override {}
    hs::int32 Answer11() const override { return 1; }
    hs::int32 Answer12() const override { return 0; }
};
