/*
 * Keeps four numbers for a page, loaded on construction and written back on destruction if a
 * setter changed one of them. Read and Write share one fixed order of int32 values and have to
 * change together.
 */
#include "commonZi/VyZiPageData.h"

#include "common/VyLogger.h"
#include "commonZi/VyPageBlackBoxSerializer.h"
#include "commonZi/VyRecordFields.h"

#include <string>

VyZiPageData::VyZiPageData(const ZiPage& page) : page_(page)
{
    VyPageBlackBoxSerializer in(page_.GetUIDRef(), VySerializer::kModeRead);
    if (in.IsValid())
        Read(in);
}

VyZiPageData::~VyZiPageData()
{
    if (!modified_ || removed_)
        return;
    try {
        VyPageBlackBoxSerializer out(page_.GetUIDRef(), VySerializer::kModeWrite);
        Write(out);
    } catch (...) {
        LogErrorCString("storing the record of page {} failed", std::to_string(page_.GetUIDRef().GetUID()).c_str());
    }
}

void VyZiPageData::RemoveData()
{
    VyPageBlackBoxSerializer(page_.GetUIDRef(), VySerializer::kModeRead).RemoveData();
    // Set after the removal, this keeps the destructor from writing back a record that was
    // modified earlier.
    removed_ = true;
}

bool VyZiPageData::Read(VySerializer& in)
{
    std::int32_t version = 0;
    // A version 1 record ends after extraEiId_, five values in all; from version 2 on, two more
    // are consumed, which makes seven.
    return in.ReadInt32(&version) && in.ReadInt32(&pageId_) && in.ReadInt32(&pageIndex_) && in.ReadInt32(&order_) &&
           in.ReadInt32(&extraEiId_) &&
           (version < 2 || (VyRecordFields::SkipInt32(in) && VyRecordFields::SkipInt32(in)));
}

bool VyZiPageData::Write(VySerializer& out) const
{
    return out.WriteInt32(kVersion) && out.WriteInt32(pageId_) && out.WriteInt32(pageIndex_) &&
           out.WriteInt32(order_) && out.WriteInt32(extraEiId_) && out.WriteInt32(0) && out.WriteInt32(0);
}
