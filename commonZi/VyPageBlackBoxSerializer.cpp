/*
 * Keeps a page's record in the page's own blob instead of black-box data: a reading object loads
 * it on construction, a writing one stores it on destruction.
 */
#include "commonZi/VyPageBlackBoxSerializer.h"

#include "InDesignModel/Interfaces/IVyPageData.h"
#include "host/objects/InterfacePtr.h"

namespace
{

constexpr const char* kPageWhere = "a page";

} // namespace

VyPageBlackBoxSerializer::VyPageBlackBoxSerializer(const hs::UIDRef& target, int mode)
    : VyRecordSerializer(target, mode)
{
    if (mode != kModeRead)
        return;
    hs::InterfacePtr<IVyPageData> blob(target, IVyPageData::kDefaultIID);
    if (blob)
        Adopt(LoadBlob(*blob, kPageWhere));
}

VyPageBlackBoxSerializer::~VyPageBlackBoxSerializer()
{
    if (GetMode() == kModeRead)
        return;
    // An exception leaving a destructor would end the program, so whatever the header, the
    // transaction or the blob throws is caught here and logged.
    try {
        hs::InterfacePtr<IVyPageData> blob(GetTarget(), IVyPageData::kDefaultIID);
        if (blob)
            StoreBlob(GetTarget(), *blob, FinishHeader(kTag));
    } catch (...) {
        ReportStoreFailure(kPageWhere);
    }
}

void VyPageBlackBoxSerializer::RemoveData()
{
    hs::InterfacePtr<IVyPageData> blob(GetTarget(), IVyPageData::kDefaultIID);
    if (!blob)
        return;
    const std::vector<std::uint8_t> empty = {1, 0, 0, 0, 0, 0, 0, 0};
    StoreBlob(GetTarget(), *blob, empty);
}
