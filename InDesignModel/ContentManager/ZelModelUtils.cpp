#include "InDesignModel/ContentManager/ZelModelUtils.h"

#include "InDesignModel/Core/ZelModelIDs.h"
#include "commonZi/VyZiDocData.h"
#include "host/framework/ModuleRegistrations.h"

HS_REGISTER_IMPLEMENTATION(ZelModelUtils, kZelModelUtilsImpl);

ZelModelUtils::ZelModelUtils(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

void ZelModelUtils::CopyEi() {}

void ZelModelUtils::PasteEi() {}

void ZelModelUtils::SetPlaceMode(hs::int32) {}

hs::int32 ZelModelUtils::GetPlaceMode() const
{
    return 0;
}

VyZiDocData* ZelModelUtils::GetDocData(const hs::UIDRef& document)
{
    const hs::uint64 key = VyZiDocData::RegistryKey(document);
    if (const auto known = docData_.find(key); known != docData_.end()) {
        known->second->AddRef();
        return known->second;
    }
    auto* record = new VyZiDocData(document);
    docData_[key] = record;
    return record;
}

void ZelModelUtils::RemoveDocData(hs::uint64 documentKey)
{
    docData_.erase(documentKey);
}
