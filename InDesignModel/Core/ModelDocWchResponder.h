#pragma once
// The responder that follows the life of every host document and its stories.

#include "host/base/HostIDs.h"
#include "host/framework/CResponder.h"

/**
    Attaches the document observer when a document is created or opened (and then the database
    observer and, with the content auto-update switch on, the story observers), keeps the story
    observers in step as stories come and go, saves the cached content after a save, flushes
    pending work and detaches everything before a document closes, and removes the local files
    and folders that closed documents asked for, inside the local repository only. Nothing it does
    lets an exception out: a failure is logged as one ERROR line. Main thread only.
*/
class ModelDocWchResponder final : public hs::CResponder
{
public:
    explicit ModelDocWchResponder(hs::IPMUnknown* boss);

    void Respond(hs::ISignalMgr* signalMgr) override;
};
