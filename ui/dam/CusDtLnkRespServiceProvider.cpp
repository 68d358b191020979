/*
 * Tells the host which link signals the responder is to be called for. The constructor fills one
 * list, and the answers for a single ID and for all IDs are both read from it.
 */
#include "ui/dam/CusDtLnkRespServiceProvider.h"

#include "host/framework/ModuleRegistrations.h"
#include "ui/dam/CusDtLnkIDs.h"

HS_REGISTER_IMPLEMENTATION(CusDtLnkRespServiceProvider, kCusDtLnkRespServiceProviderImpl);

CusDtLnkRespServiceProvider::CusDtLnkRespServiceProvider(hs::IPMUnknown* boss)
    : CServiceProvider(boss),
      serviceIDs_{hs::ServiceID(0x8C0A), hs::ServiceID(0x8C0B), hs::ServiceID(0x8C10), hs::ServiceID(0x8C11),
                  hs::ServiceID(0x8C13), hs::ServiceID(0x8C14), hs::ServiceID(0x8C1C), hs::ServiceID(0x8C1D),
                  hs::ServiceID(0x8C1F), hs::ServiceID(0x8C20), hs::ServiceID(0x8C22), hs::ServiceID(0x8C23),
                  hs::ServiceID(0x8C25), hs::ServiceID(0x8C26), hs::ServiceID(0x8C28), hs::ServiceID(0x8C29)}
{
}

hs::ServiceID CusDtLnkRespServiceProvider::GetServiceID()
{
    // The order of the constructor's list matters here: its first entry, 0x8C0A, is the single
    // answer.
    return serviceIDs_.empty() ? hs::ServiceID() : serviceIDs_.front();
}

hs::bool16 CusDtLnkRespServiceProvider::HasMultipleIDs() const
{
    return hs::kTrue;
}

void CusDtLnkRespServiceProvider::GetServiceIDs(hs::K2Vector<hs::ServiceID>& serviceIDs)
{
    // Inserting at the end keeps whatever IDs the caller's vector already holds.
    serviceIDs.insert(serviceIDs.end(), serviceIDs_.begin(), serviceIDs_.end());
}
