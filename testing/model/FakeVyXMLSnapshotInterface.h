#pragma once
// A recording IVyXMLSnapshotInterface, for tests of code that uses it on stories.

#include "InDesignModel/Interfaces/IVyXMLSnapshotInterface.h"
#include "host/framework/CPMUnknown.h"
#include "testing/model/RecordedCalls.h"

/**
    Records every call with its arguments in order and answers the public ...Answer fields (0,
    false, empty or null until a test sets them); out arguments are left as they are.
*/
class FakeVyXMLSnapshotInterface final : public hs::CPMUnknown<IVyXMLSnapshotInterface>, public RecordedCalls
{
public:
    explicit FakeVyXMLSnapshotInterface(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    void Commit() override
    {
        Record("Commit");
    }
    void SetPending(const VyXMLSnapshotEntry& entry) override
    {
        Record("SetPending", {ArgumentText(&entry)});
    }
    void ApplyIndexChange() override
    {
        Record("ApplyIndexChange");
    }
    void Reset() override
    {
        Record("Reset");
    }
};
