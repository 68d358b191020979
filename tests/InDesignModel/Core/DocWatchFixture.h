#pragma once
// The model's document fixture with the document observers bound on documents and the
// document-watch responder answering the host's document and story signals.

#include "InDesignModel/Core/ModelDocumentFixture.h"

#include "InDesignModel/Core/KelDatabaseObserver.h"
#include "InDesignModel/Core/KelDocObserver.h"
#include "InDesignModel/Core/KelSLDocObserver.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "host/base/HostConstants.h"
#include "host/documents/DocumentConstants.h"
#include "host/plugins/PlugInResources.h"

/** Binds what the document watch needs through a test plug-in's table. */
inline void AddDocWatchResources(hs::PlugInResources& resources)
{
    resources.addIns.push_back({hs::kDocBoss,
                                {{KelDocObserver::kObserverIID, kKelDocObserverImpl},
                                 {KelDatabaseObserver::kObserverIID, kKelDatabaseObserverImpl},
                                 {KelSLDocObserver::kObserverIID, kKelSLDocObserverImpl}}});
    resources.bosses.push_back({kModelDocWchResponderBoss,
                                {{hs::IID_IK2SERVICEPROVIDER, kModelDocWchServiceProviderImpl},
                                 {hs::IID_IRESPONDER, kModelDocWchResponderImpl}}});
    resources.serviceProviders.push_back({kModelDocWchResponderBoss});
}

/** The model's document fixture with the document watch bound. */
class DocWatchFixture : public ModelDocumentFixture
{
protected:
    void AddTestClasses(hs::PlugInResources& resources) override { AddDocWatchResources(resources); }
};
