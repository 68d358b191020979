#pragma once
// A recording IVyTransPageData, for tests of code that uses it on pages.

#include "InDesignModel/Interfaces/IVyTransPageData.h"
#include "host/framework/CPMUnknown.h"
#include "testing/model/RecordedCalls.h"

/**
    Records every call with its arguments in order and answers the public ...Answer fields (0,
    false, empty or null until a test sets them); out arguments are left as they are.
*/
class FakeVyTransPageData final : public hs::CPMUnknown<IVyTransPageData>, public RecordedCalls
{
public:
    explicit FakeVyTransPageData(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    void SetFlag1(bool value) override
    {
        Record("SetFlag1", {ArgumentText(value)});
    }
    bool GetFlag1() const override
    {
        Record("GetFlag1");
        return getFlag1Answer;
    }
    void SetFlag2(bool value) override
    {
        Record("SetFlag2", {ArgumentText(value)});
    }
    bool GetFlag2() const override
    {
        Record("GetFlag2");
        return getFlag2Answer;
    }
    void SetFlag3(bool value) override
    {
        Record("SetFlag3", {ArgumentText(value)});
    }
    bool GetFlag3() const override
    {
        Record("GetFlag3");
        return getFlag3Answer;
    }

    bool getFlag1Answer{};
    bool getFlag2Answer{};
    bool getFlag3Answer{};
};
