/*
 * Registers VyTransDocData with the host under the ID kVyTransDocDataImpl.
 */
#include "InDesignModel/Core/VyTransDocData.h"

#include "InDesignModel/Core/ZelModelIDs.h"
#include "host/framework/ModuleRegistrations.h"

HS_REGISTER_IMPLEMENTATION(VyTransDocData, kVyTransDocDataImpl);
