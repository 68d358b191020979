#pragma once
// A tagged-text document with a content updater on it, made at first use.

#include "InDesignModel/ContentManager/ZelContentUpdater.h"
#include "TagTextFixture.h"
#include "host/documents/IDocument.h"
#include "host/objects/InterfacePtr.h"

#include <optional>

class ContentUpdaterFixture : public TagTextFixture
{
protected:
    /** The updater of the fixture's document, made at the first call. */
    ZelContentUpdater& Updater()
    {
        if (!updater_) {
            const hs::InterfacePtr<hs::IDocument> document(Builder().GetDocument(), hs::IID_IDOCUMENT);
            updater_.emplace(document.get());
        }
        return *updater_;
    }
    /** Drops the updater; call from TearDown before the document goes. */
    void ResetUpdater() { updater_.reset(); }

private:
    std::optional<ZelContentUpdater> updater_;
};
