#pragma once
// The service provider of the document-watch responder.

#include "host/base/HostIDs.h"
#include "host/framework/CServiceProvider.h"

#include <vector>

/** Answers for the host's document and story signals that the document-watch responder handles. */
class ModelDocWchServiceProvider final : public hs::CServiceProvider
{
public:
    explicit ModelDocWchServiceProvider(hs::IPMUnknown* boss);

    void GetName(hs::PMString* name) override;
    hs::ServiceID GetServiceID() override;
    hs::bool16 IsDefaultServiceProvider() override;
    hs::int32 GetInstantiationPolicy() override;
    hs::bool16 HasMultipleIDs() const override;
    void GetServiceIDs(hs::K2Vector<hs::ServiceID>& serviceIDs) override;

private:
    std::vector<hs::ServiceID> serviceIDs_;
};
