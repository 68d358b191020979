/*
 * Appends one boss that carries both a service provider and a responder, then lists that boss as a
 * service provider.
 */
#include "ui/dam/ZelDAMLinkResources.h"

#include "host/base/HostConstants.h"
#include "host/plugins/PlugInResources.h"
#include "ui/dam/CusDtLnkIDs.h"

void AddLinkResponderResources(hs::PlugInResources& resources)
{
    resources.bosses.push_back({kCusDtLnkRespBoss,
                                {{hs::IID_IK2SERVICEPROVIDER, kCusDtLnkRespServiceProviderImpl},
                                 {hs::IID_IRESPONDER, kCusDtLnkLinkResponderImpl}}});
    resources.serviceProviders.push_back({kCusDtLnkRespBoss});
}
