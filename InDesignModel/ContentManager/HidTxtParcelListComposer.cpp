/*
 * Registers the composer that does nothing as a hidden-text implementation.
 */
#include "InDesignModel/ContentManager/HidTxtParcelListComposer.h"

#include "InDesignModel/Core/ZelModelIDs.h"
#include "host/framework/ModuleRegistrations.h"

HS_REGISTER_IMPLEMENTATION(HidTxtParcelListComposer, kHidTxtParcelListComposerImpl);
