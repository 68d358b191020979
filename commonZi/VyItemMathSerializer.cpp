/*
 * Carries a page item's math record through black-box data: construction in read mode loads it,
 * destruction in write mode stores it.
 */
#include "commonZi/VyItemMathSerializer.h"

namespace
{

constexpr const char* kMathWhere = "a math item";

} // namespace

VyItemMathSerializer::VyItemMathSerializer(const hs::UIDRef& target, int mode)
    : VyRecordSerializer(target, mode)
{
    if (mode == kModeRead)
        Adopt(LoadBlackBoxOrOlder(target, kKey));
}

VyItemMathSerializer::~VyItemMathSerializer()
{
    if (GetMode() != kModeRead)
        StoreBlackBox(kKey, kTag, kMathWhere);
}
