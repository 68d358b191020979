/*
 * Writes and reads one item's entry as a fixed sequence of nine untagged values, stopping at the
 * first failure.
 */
#include "commonZi/VyDocEiInfo.h"

#include "common/VySerializer.h"

bool VyDocEiInfo::Write(VySerializer& out) const
{
    return out.WriteInt32(id_) && out.WriteBool(checkedOut_) && out.WriteBool(layoutCheckedOut_) &&
           out.WriteBool(contentCheckedOut_) && out.WriteInt32(pageId_) && out.WriteWString(name_) &&
           out.WriteInt32(eiType_) && out.WriteBool(inLayout_) && out.WriteInt32(extraEiId_);
}

bool VyDocEiInfo::Read(VySerializer& in)
{
    // Must mirror the order and types in Write. After a failure, the fields already read keep
    // their new values.
    return in.ReadInt32(&id_) && in.ReadBool(&checkedOut_) && in.ReadBool(&layoutCheckedOut_) &&
           in.ReadBool(&contentCheckedOut_) && in.ReadInt32(&pageId_) && in.ReadWString(name_) && in.ReadInt32(&eiType_) &&
           in.ReadBool(&inLayout_) && in.ReadInt32(&extraEiId_);
}
