#pragma once
// The model plug-in's three never-saved import flags of a page (IVyTransPageData on pages).

#include "InDesignModel/Interfaces/IVyTransPageData.h"
#include "host/framework/CPMUnknown.h"

/**
    Plain value holder: the three flags are false when the host creates the interface on a page.
    No persistence, no undo snapshot, no notification. Main thread only.
*/
class VyTransPageData final : public hs::CPMUnknown<IVyTransPageData>
{
public:
    explicit VyTransPageData(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    void SetFlag1(bool value) override { flag1_ = value; }
    bool GetFlag1() const override { return flag1_; }
    void SetFlag2(bool value) override { flag2_ = value; }
    bool GetFlag2() const override { return flag2_; }
    void SetFlag3(bool value) override { flag3_ = value; }
    bool GetFlag3() const override { return flag3_; }

private:
    bool flag1_ = false;
    bool flag2_ = false;
    bool flag3_ = false;
};
