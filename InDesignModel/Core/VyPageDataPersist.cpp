/*
 * Delegates the page blob's storage and its host persistence to VyPersistBlob, adding only the
 * dirty mark that must precede a change.
 */
#include "InDesignModel/Core/VyPageDataPersist.h"

#include "InDesignModel/Core/ZelModelIDs.h"
#include "host/framework/ModuleRegistrations.h"

HS_REGISTER_PERSISTENT_IMPLEMENTATION(VyPageDataPersist, kVyPageDataPersistImpl);

void VyPageDataPersist::SetData(const void* bytes, hs::int32 length)
{
    PreDirty();
    blob_.Set(bytes, length);
}

void VyPageDataPersist::ReadWrite(hs::IPMStream* stream, hs::ImplementationID)
{
    blob_.ReadWrite(stream);
}
