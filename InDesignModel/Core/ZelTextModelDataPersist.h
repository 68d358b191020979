#pragma once
// The registered class of the story blob on text models.

#include "InDesignModel/Core/VyDataPersist.h"

/** VyDataPersist as the host creates it on text models (IVyDataPersist, 0xC1A3D). */
class ZelTextModelDataPersist final : public VyDataPersist
{
public:
    explicit ZelTextModelDataPersist(hs::IPMUnknown* boss) : VyDataPersist(boss) {}
};
