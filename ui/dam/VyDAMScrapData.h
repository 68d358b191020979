#pragma once
// The asset id of a drag, kept on the flavour's handler.

#include "host/framework/CPMUnknown.h"
#include "ui/dam/IVyDAMScrapData.h"

/** The id is 0 until the drag source sets it. */
class VyDAMScrapData final : public hs::CPMUnknown<IVyDAMScrapData>
{
public:
    explicit VyDAMScrapData(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    void SetBinaryId(hs::int32 binaryId) override { binaryId_ = binaryId; }
    hs::int32 GetBinaryId() const override { return binaryId_; }

private:
    hs::int32 binaryId_ = 0;
};
