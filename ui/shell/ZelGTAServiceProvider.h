#pragma once
// The service provider that announces the untagged-text shading to the host.

#include "host/framework/CServiceProvider.h"

/**
    Provides the host's global text adornment service (0x20D) under the name
    "ZelGTAServiceProvider"; its class also carries the adornment (ZelGlobalTextAdornment). Holds no
    state.
*/
class ZelGTAServiceProvider final : public hs::CServiceProvider
{
public:
    explicit ZelGTAServiceProvider(hs::IPMUnknown* boss);

    void GetName(hs::PMString* name) override;
    hs::ServiceID GetServiceID() override;
};
