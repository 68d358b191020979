#pragma once
// The server's request to disconnect the signed-in user, answered by the model plug-in on the session workspace.

#include "host/objects/IPMUnknown.h"

class ZelKillUserMessageData;

/**
    Hands the server's "disconnect this user" notification to the user-interface plug-in's main
    thread. At most one is pending: a newer one replaces an older one. Main thread only.
*/
class IZelKillUserMessage : public hs::IPMUnknown
{
public:
    static constexpr hs::PMIID kDefaultIID{0xC1A3E};

    // Moves the pending notification into message, clears it and returns true; false, with
    // message untouched, when none is pending.
    virtual bool PopMessage(ZelKillUserMessageData& message) = 0;
    // Whether the model plug-in's connection to the server has stopped.
    virtual bool IsServerClientStopped() const = 0;
};
