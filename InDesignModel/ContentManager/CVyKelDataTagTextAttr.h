#pragma once
// The values of the content-tag text attribute (class 0xC1A09).

#include "InDesignModel/Interfaces/IVyKelDataTagTextAttr.h"
#include "host/base/HostIDs.h"
#include "host/framework/CPMUnknown.h"

namespace hs {
class IPMStream;
}

/**
    The tag's name and four values; empty and 0 at construction. The host's attribute machinery
    copies, stores and releases it with the text it marks. Stored form, no version: the name in the
    host string's stream form, then values 1 to 4 as int32. Main thread only.
*/
class CVyKelDataTagTextAttr final : public hs::CPMUnknown<IVyKelDataTagTextAttr>
{
public:
    explicit CVyKelDataTagTextAttr(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    hs::PMString GetName() const override { return name_; }
    hs::int32 GetValue1() const override { return value1_; }
    hs::int32 GetValue2() const override { return value2_; }
    hs::int32 GetValue3() const override { return value3_; }
    hs::int32 GetValue4() const override { return value4_; }
    /** Copies the name unless it is the very string held; value 4 stays. */
    void Set(const hs::PMString& name, hs::int32 value1, hs::int32 value2, hs::int32 value3) override;
    /** True when values 1 to 3 equal the other's; the name and value 4 are not compared, and a
        null other is not equal. */
    bool IsEqual(const IVyKelDataTagTextAttr* other) const override;
    void SetValue4(hs::int32 value4) override { value4_ = value4; }

    /** The persistence function registered with the implementation; never throws. */
    void ReadWrite(hs::IPMStream* stream, hs::ImplementationID id);

private:
    hs::PMString name_;
    hs::int32 value1_ = 0;
    hs::int32 value2_ = 0;
    hs::int32 value3_ = 0;
    hs::int32 value4_ = 0;
};
