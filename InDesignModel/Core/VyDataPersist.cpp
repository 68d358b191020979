/*
 * Keeps one byte blob, warning the host before SetData replaces it.
 */
#include "InDesignModel/Core/VyDataPersist.h"

void VyDataPersist::SetData(const void* bytes, hs::int32 length)
{
    PreDirty();
    blob_.Set(bytes, length);
}

void VyDataPersist::ReadWrite(hs::IPMStream* stream, hs::ImplementationID)
{
    blob_.ReadWrite(stream);
}
