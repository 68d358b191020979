#pragma once
// The pending request of the server to disconnect the signed-in user.

#include "InDesignModel/Core/KelServerClientListener.h"
#include "host/base/HostTypes.h"
#include "session/ZelKillUserMessageData.h"

#include <mutex>
#include <optional>

/**
    Holds at most one kill-user message between the reverse channel and the main thread: a newer
    message replaces an older one. Messages are copied in and out under the holder's mutex, so no
    reference crosses threads. One process-wide instance, created on first use from either thread
    and destroyed at process exit. Not copyable.

    The signed-in user's id comes from the login data facade (ZelLoginData), whose pointer the main
    thread attached, so the reverse-channel thread makes no host call. Created, the holder registers
    as a listener of the server client (KelServerClient) and leaves at destruction: when the channel
    ended because the server killed the session, OnStopped posts a message with the signed-in
    user's id; when it ended for a refused login, nothing is posted.
*/
class ZelKillUserMessage final : public KelServerClientListener
{
public:
    // The answer of NotifyKillUser for an id that is not the signed-in user's: the fault code the
    // notification handler returns to the server.
    static constexpr hs::int32 kNotSignedInUser = 12;

    static ZelKillUserMessage& GetInstance();
    ~ZelKillUserMessage() override;

    ZelKillUserMessage(const ZelKillUserMessage&) = delete;
    ZelKillUserMessage& operator=(const ZelKillUserMessage&) = delete;

    // Replaces the pending message with a copy of this one. Reverse-channel thread.
    void Post(const ZelKillUserMessageData& message);
    // Copies the pending message into message, clears it and returns true; false, with message
    // untouched, when none is pending. Main thread.
    bool Take(ZelKillUserMessageData& message);
    // The server's kill request for userId: 0 when it is the signed-in user's id (the server
    // client is killed), else kNotSignedInUser and nothing happens. Holds the mutex throughout;
    // OnStopped takes it later, never nested. Reverse-channel thread.
    hs::int32 NotifyKillUser(hs::int32 userId);

    void OnStopped() override;

private:
    ZelKillUserMessage();

    std::mutex mutex_;
    std::optional<ZelKillUserMessageData> pending_;
};
