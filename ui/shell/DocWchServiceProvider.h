#pragma once
// The service provider that registers the document responder for the host's document signals.

#include "host/framework/CServiceProvider.h"

#include <vector>

/**
    Registered under 0x186204 as "Vy DocWatch Responder Service": answers for seven document
    signals, in this order: about to open (0xE0D), opened (0xE0F), about to be written (0xE10,
    0xE12), about to be written to another file (0xE14), written to another file (0xE16) and about
    to close (0xE19). The single-ID question answers the first. Holds no state between signals.
*/
class DocWchServiceProvider final : public hs::CServiceProvider
{
public:
    explicit DocWchServiceProvider(hs::IPMUnknown* boss);

    void GetName(hs::PMString* name) override;
    hs::ServiceID GetServiceID() override;
    hs::bool16 HasMultipleIDs() const override;
    /** Appends the seven signal IDs, in order. */
    void GetServiceIDs(hs::K2Vector<hs::ServiceID>& serviceIDs) override;

private:
    std::vector<hs::ServiceID> serviceIDs_;
};
