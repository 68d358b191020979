/*
 * Answers the host's questions about the service with constants. Only GetName writes through a
 * pointer, and a null one makes that call do nothing.
 */
#include "ui/shell/KelDrawEHSrvc.h"

#include "host/drawing/DrawIDs.h"
#include "host/framework/ModuleRegistrations.h"
#include "ui/shell/ZelPluginIDs.h"

HS_REGISTER_IMPLEMENTATION(KelDrawEHSrvc, kKelDrawEHSrvcImpl);

KelDrawEHSrvc::KelDrawEHSrvc(hs::IPMUnknown* boss) : CServiceProvider(boss) {}

void KelDrawEHSrvc::GetName(hs::PMString* name)
{
    if (name != nullptr)
        *name = hs::PMString("KelDrawEHSrvc");
}

hs::ServiceID KelDrawEHSrvc::GetServiceID()
{
    return hs::kDrawEventHandlerService;
}
