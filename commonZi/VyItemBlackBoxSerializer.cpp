#include "commonZi/VyItemBlackBoxSerializer.h"

namespace
{

constexpr const char* kWhere = "a page item";

} // namespace

VyItemBlackBoxSerializer::VyItemBlackBoxSerializer(const hs::UIDRef& target, int mode)
    : VyRecordSerializer(target, mode)
{
    if (mode != kModeRead)
        return;
    std::vector<std::uint8_t> record = LoadBlackBox(target, kKey);
    if (record.empty())
        record = LoadBlackBox(target, kKey - 1);
    Adopt(std::move(record));
}

VyItemBlackBoxSerializer::~VyItemBlackBoxSerializer()
{
    if (GetMode() == kModeRead)
        return;
    try {
        StoreBlackBox(GetTarget(), kKey, FinishHeader(kTag));
    } catch (...) {
        ReportStoreFailure(kWhere);
    }
}

void VyItemBlackBoxSerializer::RemoveData()
{
    RemoveBlackBox(GetTarget(), {kKey, kKey - 1});
}
