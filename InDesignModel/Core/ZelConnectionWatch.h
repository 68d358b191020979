#pragma once
// Keeps the connection field of the host's status line true to the server session after start-up.

#include "InDesignModel/Core/KelServerClientListener.h"

#include <mutex>
#include <optional>
#include <string>

/**
    Listens to the server client's reverse channel once a client session is up: when the channel is
    lost ("Reconnecting: the connection to the content server at <server> was lost") while the
    client logs in again, when it ended for good ("Offline: ..."), and when a login took the session
    again ("Online"). The channel's events come on its own thread; the newest state waits under a
    mutex and an event descriptor watched by the host's main loop brings it to the main thread,
    where the status line and the model plug-in's log (one WARN or INFO line per change) get it.
    Created and destroyed on the main thread (destruction stops the listening first); not copyable.
*/
class ZelConnectionWatch final : public KelServerClientListener
{
public:
    explicit ZelConnectionWatch(std::wstring server);
    ~ZelConnectionWatch() override;

    ZelConnectionWatch(const ZelConnectionWatch&) = delete;
    ZelConnectionWatch& operator=(const ZelConnectionWatch&) = delete;

    void OnReconnecting() override;
    void OnStopped() override;
    void OnConnected() override;

private:
    // Any thread: the text waits for the main thread, which is woken.
    void Post(std::wstring text, bool online);
    // Main thread: the waiting text to the status line and the log.
    void Deliver();

    const std::wstring server_;
    int event_ = -1;
    std::mutex mutex_;
    std::optional<std::pair<std::wstring, bool>> pending_;
};
