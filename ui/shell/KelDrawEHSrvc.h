#pragma once
// The service provider that announces the plug-in's draw event handler to the host.

#include "host/framework/CServiceProvider.h"

/**
    Provides the host's draw event handler service (0x1602) under the name "KelDrawEHSrvc"; its
    class also carries the handler (KelDrawEvtHandler), which the host makes when it first draws.
    Holds no state.
*/
class KelDrawEHSrvc final : public hs::CServiceProvider
{
public:
    explicit KelDrawEHSrvc(hs::IPMUnknown* boss);

    void GetName(hs::PMString* name) override;
    hs::ServiceID GetServiceID() override;
};
