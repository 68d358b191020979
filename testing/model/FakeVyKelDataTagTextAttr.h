#pragma once
// A recording IVyKelDataTagTextAttr, for tests of code that uses it on the content-tag text attribute.

#include "InDesignModel/Interfaces/IVyKelDataTagTextAttr.h"
#include "host/framework/CPMUnknown.h"
#include "testing/model/RecordedCalls.h"

/**
    Records every call with its arguments in order and answers the public ...Answer fields (0,
    false, empty or null until a test sets them); out arguments are left as they are.
*/
class FakeVyKelDataTagTextAttr final : public hs::CPMUnknown<IVyKelDataTagTextAttr>, public RecordedCalls
{
public:
    explicit FakeVyKelDataTagTextAttr(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    hs::PMString GetName() const override
    {
        Record("GetName");
        return getNameAnswer;
    }
    hs::int32 GetValue1() const override
    {
        Record("GetValue1");
        return getValue1Answer;
    }
    hs::int32 GetValue2() const override
    {
        Record("GetValue2");
        return getValue2Answer;
    }
    hs::int32 GetValue3() const override
    {
        Record("GetValue3");
        return getValue3Answer;
    }
    hs::int32 GetValue4() const override
    {
        Record("GetValue4");
        return getValue4Answer;
    }
    void Set(const hs::PMString& name, hs::int32 value1, hs::int32 value2, hs::int32 value3) override
    {
        Record("Set", {ArgumentText(name), ArgumentText(value1), ArgumentText(value2), ArgumentText(value3)});
    }
    bool IsEqual(const IVyKelDataTagTextAttr* other) const override
    {
        Record("IsEqual", {ArgumentText(other)});
        return isEqualAnswer;
    }
    void SetValue4(hs::int32 value4) override { Record("SetValue4", {ArgumentText(value4)}); }

    hs::PMString getNameAnswer{};
    hs::int32 getValue1Answer{};
    hs::int32 getValue2Answer{};
    hs::int32 getValue3Answer{};
    hs::int32 getValue4Answer{};
    bool isEqualAnswer{};
};
