#pragma once
// One server notification that a user is to be disconnected.

/**
    The notification the model plug-in keeps pending when the server disconnects the signed-in
    user, and the value the user-interface plug-in pops it into. Copied in and out, so that no
    reference crosses threads.
*/
class ZelKillUserMessageData
{
public:
    ZelKillUserMessageData() = default;
    ZelKillUserMessageData(const ZelKillUserMessageData&) = default;
    ZelKillUserMessageData& operator=(const ZelKillUserMessageData&) = default;
    virtual ~ZelKillUserMessageData() = default;

    // The id of the user to disconnect; 0 when none.
    int userId = 0;
};
