/*
 * Fills, compares and streams the tag values that mark content in story text. The text hooks apply
 * these tags to runs and use the comparison to decide whether the text on both sides of an
 * insertion carries the same tag.
 */
#include "InDesignModel/ContentManager/CVyKelDataTagTextAttr.h"

#include "InDesignModel/Core/ZelEntryPoint.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/streams/IPMStream.h"

HS_REGISTER_PERSISTENT_IMPLEMENTATION(CVyKelDataTagTextAttr, kCVyKelDataTagTextAttrImpl);

void CVyKelDataTagTextAttr::Set(const hs::PMString& name, hs::int32 value1, hs::int32 value2, hs::int32 value3)
{
    if (&name != &name_)
        name_ = name;
    value1_ = value1;
    value2_ = value2;
    value3_ = value3;
}

bool CVyKelDataTagTextAttr::IsEqual(const IVyKelDataTagTextAttr* other) const
{
    return other && other->GetValue1() == value1_ && other->GetValue2() == value2_ && other->GetValue3() == value3_;
}

void CVyKelDataTagTextAttr::ReadWrite(hs::IPMStream* stream, hs::ImplementationID)
{
    GuardEntryPoint("content tag ReadWrite", [&] {
        if (!stream)
            return;
        // One set of calls both reads and writes, so their order is the stored format: swapping
        // two of them would misread data already saved.
        stream->XferString(name_);
        stream->XferInt32(value1_);
        stream->XferInt32(value2_);
        stream->XferInt32(value3_);
        stream->XferInt32(value4_);
    });
}
