/*
 * Tells the host which signals to send to the document-watch responder, from one list filled in
 * the constructor. Since HasMultipleIDs answers true, GetServiceIDs gives the full list, while
 * GetServiceID gives its first entry. A new signal needs both an ID in this list and a branch in
 * the responder's Respond.
 */
#include "InDesignModel/Core/ModelDocWchServiceProvider.h"

#include "InDesignModel/Core/DocWchServiceIDs.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "host/base/PMString.h"
#include "host/framework/ModuleRegistrations.h"

HS_REGISTER_IMPLEMENTATION(ModelDocWchServiceProvider, kModelDocWchServiceProviderImpl);

ModelDocWchServiceProvider::ModelDocWchServiceProvider(hs::IPMUnknown* boss)
    : CServiceProvider(boss),
      serviceIDs_{doc_wch::kDocumentCreated, doc_wch::kDocumentOpened, doc_wch::kDocumentSaved,
                  doc_wch::kDocumentClosing, doc_wch::kDocumentClosed, doc_wch::kStoryCreated,
                  doc_wch::kStoriesDeleted}
{
}

void ModelDocWchServiceProvider::GetName(hs::PMString* name)
{
    if (name)
        *name = hs::PMString("Vy Model DocWatch Responder Service");
}

// The constructor always fills the list, so front() has an element to return.
hs::ServiceID ModelDocWchServiceProvider::GetServiceID()
{
    return serviceIDs_.front();
}

hs::bool16 ModelDocWchServiceProvider::IsDefaultServiceProvider()
{
    return hs::kFalse;
}

hs::int32 ModelDocWchServiceProvider::GetInstantiationPolicy()
{
    return 0;
}

hs::bool16 ModelDocWchServiceProvider::HasMultipleIDs() const
{
    return hs::kTrue;
}

// Appends to the caller's vector and keeps what it already holds.
void ModelDocWchServiceProvider::GetServiceIDs(hs::K2Vector<hs::ServiceID>& serviceIDs)
{
    serviceIDs.insert(serviceIDs.end(), serviceIDs_.begin(), serviceIDs_.end());
}
