#pragma once
// The check-in notifications from the server, answered by the model plug-in on the session workspace.

#include "host/objects/IPMUnknown.h"

class ZelCheckinMessageData;

/**
    Hands the server's "a document was checked in" notifications, queued by the model plug-in's
    reverse channel, to the user-interface plug-in's main thread, oldest first. Main thread only.
*/
class IZelCheckinMessage : public hs::IPMUnknown
{
public:
    static constexpr hs::PMIID kDefaultIID{0xC1A2A};

    // Moves the oldest queued notification into message and returns true; false, with message
    // untouched, while delivery is paused or when none is queued.
    virtual bool PopMessage(ZelCheckinMessageData& message) = 0;
    // Pauses or resumes delivery (a flag: pauses do not nest). Notifications keep queueing meanwhile.
    virtual void SetPaused(bool paused) = 0;
};
