#pragma once
// Keeps the connection field of the host's status line true to the server session after start-up.

#include "InDesignModel/Core/KelServerClientListener.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <string>

/**
    Listens to the server client's reverse channel once a client session is up: when the channel is
    lost ("Reconnecting: the connection to the content server at <server> was lost") while the
    client logs in again, when an attempt failed ("Reconnecting: the content server at <server> did
    not take the login; next attempt at <time>"), when it ended for good ("Offline: ..."), and when
    a login took the session again ("Online"). Whenever the next attempt waits, the text ends with
    the local time it comes at and the wait (RetryText). The channel's events come on its own thread; the newest state waits under a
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
    void OnReconnectFailed() override;
    void OnStopped() override;
    void OnConnected() override;

    // `text`, and when `delay` is above 0: "; next attempt at HH:MM:SS (in N s)", the time being
    // `now` plus the delay in local time, the wait in seconds with one decimal under 10 s.
    static std::wstring RetryText(const std::wstring& text, std::chrono::milliseconds delay,
                                  std::chrono::system_clock::time_point now);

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
