/*
 * Registers the login data class with the host under its implementation ID.
 */
#include "InDesignModel/Core/ZelLoginDataModelImpl.h"

#include "InDesignModel/Core/ZelModelIDs.h"
#include "host/framework/ModuleRegistrations.h"

HS_REGISTER_IMPLEMENTATION(ZelLoginDataModelImpl, kZelLoginDataModelImpl);
