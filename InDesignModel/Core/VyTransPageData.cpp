/*
 * Registers VyTransPageData with the host under the ID kVyTransPageDataImpl.
 */
#include "InDesignModel/Core/VyTransPageData.h"

#include "InDesignModel/Core/ZelModelIDs.h"
#include "host/framework/ModuleRegistrations.h"

HS_REGISTER_IMPLEMENTATION(VyTransPageData, kVyTransPageDataImpl);
