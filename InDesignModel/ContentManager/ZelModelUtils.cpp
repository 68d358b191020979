#include "InDesignModel/ContentManager/ZelModelUtils.h"

#include "InDesignModel/Core/ZelModelIDs.h"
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

VyZiDocData* ZelModelUtils::GetDocData(const hs::UIDRef&)
{
    return nullptr;
}

void ZelModelUtils::RemoveDocData(hs::uint64) {}
