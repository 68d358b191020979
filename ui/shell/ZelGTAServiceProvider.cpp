/*
 * Registers the class under its implementation ID and answers the host with two constants, a name
 * and a service ID; GetName leaves a null target alone.
 */
#include "ui/shell/ZelGTAServiceProvider.h"

#include "host/drawing/AdornmentIDs.h"
#include "host/framework/ModuleRegistrations.h"
#include "ui/shell/ZelPluginIDs.h"

HS_REGISTER_IMPLEMENTATION(ZelGTAServiceProvider, kZelGTAServiceProviderImpl);

ZelGTAServiceProvider::ZelGTAServiceProvider(hs::IPMUnknown* boss) : CServiceProvider(boss) {}

void ZelGTAServiceProvider::GetName(hs::PMString* name)
{
    if (name != nullptr)
        *name = hs::PMString("ZelGTAServiceProvider");
}

hs::ServiceID ZelGTAServiceProvider::GetServiceID()
{
    return hs::kGlobalTextAdornmentService;
}
