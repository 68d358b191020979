#pragma once
// A recording IZelInsPointDataAttr, for tests of code that uses it on the insertion-point text attribute.

#include "InDesignModel/Interfaces/IZelInsPointDataAttr.h"
#include "host/framework/CPMUnknown.h"
#include "testing/model/RecordedCalls.h"

/**
    Records every call with its arguments in order and answers the public ...Answer fields (0,
    false, empty or null until a test sets them); out arguments are left as they are.
*/
class FakeZelInsPointDataAttr final : public hs::CPMUnknown<IZelInsPointDataAttr>, public RecordedCalls
{
public:
    explicit FakeZelInsPointDataAttr(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    hs::int32 GetId() const override
    {
        Record("GetId");
        return getIdAnswer;
    }
    void SetId(hs::int32 id) override
    {
        Record("SetId", {ArgumentText(id)});
    }

    hs::int32 getIdAnswer{};
};
