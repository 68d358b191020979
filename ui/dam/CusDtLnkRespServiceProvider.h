#pragma once
// The service provider that registers the link responder for the host's link signals.

#include "host/framework/CServiceProvider.h"

#include <vector>

/**
    Answers for the sixteen host link signals (0x8C0A to 0x8C29, the ones the host names); the
    single-ID question answers the first of them. The responder acts on the links-updated signal
    only. Created by the host when it loads the plug-in's services; holds no state between signals.
*/
class CusDtLnkRespServiceProvider final : public hs::CServiceProvider
{
public:
    explicit CusDtLnkRespServiceProvider(hs::IPMUnknown* boss);

    hs::ServiceID GetServiceID() override;
    hs::bool16 HasMultipleIDs() const override;
    /** Appends every service ID of the list, in order. */
    void GetServiceIDs(hs::K2Vector<hs::ServiceID>& serviceIDs) override;

private:
    std::vector<hs::ServiceID> serviceIDs_;
};
