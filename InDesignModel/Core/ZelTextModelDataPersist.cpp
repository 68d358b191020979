/*
 * Registers the class so the host can create it; VyDataPersist supplies the behaviour.
 */
#include "InDesignModel/Core/ZelTextModelDataPersist.h"

#include "InDesignModel/Core/ZelModelIDs.h"
#include "host/framework/ModuleRegistrations.h"

HS_REGISTER_PERSISTENT_IMPLEMENTATION(ZelTextModelDataPersist, kZelTextModelDataPersistImpl);
