#include "commonZi/VyBlackBoxSerializer.h"

#include "InDesignModel/Interfaces/IVyDataPersist.h"
#include "InDesignModel/Interfaces/IVyPageData.h"
#include "host/objects/InterfacePtr.h"

namespace
{

constexpr const char* kWhere = "a blob";

} // namespace

VyBlackBoxSerializer::VyBlackBoxSerializer(const hs::UIDRef& target, int mode, hs::PMIID interfaceID)
    : VyRecordSerializer(target, mode), interfaceID_(interfaceID)
{
    if (mode != kModeRead)
        return;
    if (interfaceID_ == IVyDataPersist::kDefaultIID) {
        if (hs::InterfacePtr<IVyDataPersist> blob(target, interfaceID_); blob)
            Adopt(LoadBlob(*blob, kWhere));
    } else if (interfaceID_ == IVyPageData::kDefaultIID) {
        if (hs::InterfacePtr<IVyPageData> blob(target, interfaceID_); blob)
            Adopt(LoadBlob(*blob, kWhere));
    }
}

VyBlackBoxSerializer::~VyBlackBoxSerializer()
{
    if (GetMode() == kModeRead)
        return;
    try {
        if (interfaceID_ == IVyDataPersist::kDefaultIID) {
            if (hs::InterfacePtr<IVyDataPersist> blob(GetTarget(), interfaceID_); blob)
                StoreBlob(GetTarget(), *blob, FinishHeader(kTag));
        } else if (interfaceID_ == IVyPageData::kDefaultIID) {
            if (hs::InterfacePtr<IVyPageData> blob(GetTarget(), interfaceID_); blob)
                StoreBlob(GetTarget(), *blob, FinishHeader(kTag));
        }
    } catch (...) {
        ReportStoreFailure(kWhere);
    }
}
