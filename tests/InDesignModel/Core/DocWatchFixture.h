#pragma once
// The model's document fixture for the tests of the document watch: the model's resource table binds
// the document observers on documents and the document-watch responder, so every document the
// fixture makes, opens or closes is watched.

#include "InDesignModel/Core/ModelDocumentFixture.h"

#include "InDesignModel/Core/KelDatabaseObserver.h"
#include "InDesignModel/Core/KelDocObserver.h"
#include "InDesignModel/Core/KelSLDocObserver.h"
#include "InDesignModel/Core/ZelModelIDs.h"

/** The model's document fixture, named for the tests of the document watch. */
using DocWatchFixture = ModelDocumentFixture;

/** Detaches the document's observer, as the user-interface plug-in does around its own changes: for
    the tests of what reaches the observer, without the observer acting on it. */
inline void DetachDocObserver(const hs::UIDRef& document)
{
    const hs::InterfacePtr<hs::IObserver> observer(document, KelDocObserver::kObserverIID);
    if (observer)
        observer->AutoDetach();
}
