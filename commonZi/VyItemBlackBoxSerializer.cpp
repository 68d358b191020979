/*
 * Loads a page item's record when constructed for reading; when constructed for writing, the
 * fields gather in memory and reach the item only as the object is destroyed.
 */
#include "commonZi/VyItemBlackBoxSerializer.h"

namespace
{

constexpr const char* kItemWhere = "a page item";

} // namespace

VyItemBlackBoxSerializer::VyItemBlackBoxSerializer(const hs::UIDRef& target, int mode)
    : VyRecordSerializer(target, mode)
{
    if (mode == kModeRead)
        Adopt(LoadBlackBoxOrOlder(target, kKey));
}

VyItemBlackBoxSerializer::~VyItemBlackBoxSerializer()
{
    if (GetMode() != kModeRead)
        StoreBlackBox(kKey, kTag, kItemWhere);
}

void VyItemBlackBoxSerializer::RemoveData()
{
    RemoveBlackBox(GetTarget(), {kKey, kKey - 1});
}
