/*
 * Tells the host which document signals the document responder wants. The constructor fills one
 * list, and both the single-ID answer and the full list are taken from it. A signal added here
 * also needs a branch in the responder, which ignores those it does not know.
 */
#include "ui/shell/DocWchServiceProvider.h"

#include "host/documents/DocumentConstants.h"
#include "host/framework/ModuleRegistrations.h"
#include "ui/shell/ZelPluginIDs.h"

HS_REGISTER_IMPLEMENTATION(DocWchServiceProvider, kDocWchServiceProviderImpl);

DocWchServiceProvider::DocWchServiceProvider(hs::IPMUnknown* boss)
    : CServiceProvider(boss),
      serviceIDs_{hs::kBeforeOpenDocSignal,   hs::kAfterOpenDocSignal,       hs::kBeforeSaveDocSignal,
                  hs::kBeforeSaveAsDocSignal, hs::kBeforeSaveACopyDocSignal, hs::kAfterSaveACopyDocSignal,
                  hs::kBeforeCloseDocSignal}
{
}

void DocWchServiceProvider::GetName(hs::PMString* name)
{
    if (name)
        *name = hs::PMString("Vy DocWatch Responder Service");
}

hs::ServiceID DocWchServiceProvider::GetServiceID()
{
    // The constructor has always filled the list, so there is a first element.
    return serviceIDs_.front();
}

hs::bool16 DocWchServiceProvider::HasMultipleIDs() const
{
    return hs::kTrue;
}

void DocWchServiceProvider::GetServiceIDs(hs::K2Vector<hs::ServiceID>& serviceIDs)
{
    // Inserted at the end, so IDs the caller already collected are kept.
    serviceIDs.insert(serviceIDs.end(), serviceIDs_.begin(), serviceIDs_.end());
}
