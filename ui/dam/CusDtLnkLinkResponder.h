#pragma once
// The responder that refreshes the content node of a tagged image frame when its link is updated.

#include "host/base/UIDRef.h"
#include "host/framework/CResponder.h"

/**
    On the links-updated signal (0x8C1C) for links of a document, asks the model plug-in's tag
    utilities to refresh the content node to which each link's frame is tagged, in the order of
    the signal's link list (a node tagged by two frames is refreshed twice). Other link signals,
    links of a library or another non-document database, untagged frames and any missing
    interface do nothing. A failure of the refresh is the model plug-in's to report. Main thread.
*/
class CusDtLnkLinkResponder final : public hs::CResponder
{
public:
    explicit CusDtLnkLinkResponder(hs::IPMUnknown* boss);

    void Respond(hs::ISignalMgr* signalMgr) override;

    /** Refreshes the content node of the frame of the link: false for a null reference, a link
        without placed object or frame, or an untagged frame; true once the refresh was asked. */
    static bool UpdateLinkedFrame(const hs::UIDRef& link);
};
