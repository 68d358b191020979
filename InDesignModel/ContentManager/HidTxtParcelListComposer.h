#pragma once
// The composer of a hidden text's parcel list: there is nothing to compose.

#include "host/framework/CPMUnknown.h"
#include "host/text/ITextParcelListComposer.h"

/** ITextParcelListComposer on the hidden-text object: every operation does nothing. */
class HidTxtParcelListComposer final : public hs::CPMUnknown<hs::ITextParcelListComposer>
{
public:
    explicit HidTxtParcelListComposer(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    void Recompose() override {}
    void RecomposeThru(hs::int32) override {}
    void ParcelsChanged() override {}
};
