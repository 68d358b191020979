/*
 * Loads a document's record by key on construction for reading, and otherwise stores it under that
 * key on destruction.
 */
#include "commonZi/VyDocBlackBoxSerializer.h"

namespace
{

constexpr const char* kDocWhere = "a document";

} // namespace

VyDocBlackBoxSerializer::VyDocBlackBoxSerializer(const hs::UIDRef& target, int mode, hs::int32 tag, hs::uint32 key)
    : VyRecordSerializer(target, mode), tag_(tag), key_(key)
{
    // The tag is not passed when loading; it matters when storing.
    if (mode == kModeRead)
        Adopt(LoadBlackBox(target, key_));
}

VyDocBlackBoxSerializer::~VyDocBlackBoxSerializer()
{
    if (GetMode() != kModeRead)
        StoreBlackBox(key_, tag_, kDocWhere);
}

void VyDocBlackBoxSerializer::RemoveData()
{
    RemoveBlackBox(GetTarget(), {key_});
}
