/*
 * Loads a record from a blob interface when constructed for reading, and stores it from the
 * destructor in any other mode. Both directions go through WithBlob, which picks the interface
 * type from the ID.
 */
#include "commonZi/VyBlackBoxSerializer.h"

#include "InDesignModel/Interfaces/IVyDataPersist.h"
#include "InDesignModel/Interfaces/IVyPageData.h"
#include "host/objects/InterfacePtr.h"

namespace
{

constexpr const char* kWhere = "a blob";

// Calls use with the target's blob under the interface ID; nothing when the ID names no blob
// interface or the target lacks it.
template <class Use>
void WithBlob(const hs::UIDRef& target, hs::PMIID interfaceID, Use&& use)
{
    // The interface pointer lives just for the call, so the callback must not keep the reference.
    if (interfaceID == IVyDataPersist::kDefaultIID) {
        if (hs::InterfacePtr<IVyDataPersist> blob(target, interfaceID); blob)
            use(*blob);
    } else if (interfaceID == IVyPageData::kDefaultIID) {
        if (hs::InterfacePtr<IVyPageData> blob(target, interfaceID); blob)
            use(*blob);
    }
}

} // namespace

VyBlackBoxSerializer::VyBlackBoxSerializer(const hs::UIDRef& target, int mode, hs::PMIID interfaceID)
    : VyRecordSerializer(target, mode), interfaceID_(interfaceID)
{
    // The lambda is generic because the two interfaces are unrelated types to it.
    if (mode == kModeRead)
        WithBlob(target, interfaceID_, [this](const auto& blob) { Adopt(LoadBlob(blob, kWhere)); });
}

VyBlackBoxSerializer::~VyBlackBoxSerializer()
{
    if (GetMode() == kModeRead)
        return;
    // An exception leaving a destructor would end the program, so it stops here and is reported.
    try {
        WithBlob(GetTarget(), interfaceID_,
                 [this](auto& blob) { StoreBlob(GetTarget(), blob, FinishHeader(kTag)); });
    } catch (...) {
        ReportStoreFailure(kWhere);
    }
}
