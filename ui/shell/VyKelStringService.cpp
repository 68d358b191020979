/*
 * Hands the plug-in's id and error-string table to the host's base class, which does the work of
 * looking up.
 */
#include "ui/shell/VyKelStringService.h"

#include "host/framework/ModuleRegistrations.h"
#include "ui/shell/ZelPluginIDs.h"

VyKelStringService::VyKelStringService(hs::IPMUnknown* boss)
    : CErrorStringService(boss, kZelPluginID, kZelErrorStringTableID)
{
}

VyKelStringService::~VyKelStringService() = default;

HS_REGISTER_IMPLEMENTATION(VyKelStringService, kVyKelStringServiceImpl);
