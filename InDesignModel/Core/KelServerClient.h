#pragma once
// The model plug-in's session with the content server and the reverse channel it serves.

#include "InDesignModel/Core/ZelServer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

class IZelLoginData;
class KelServerClientListener;
class SCLogin;

/**
    Logs the user (or the engine) in, fills the login data with the session and the user's
    preferences, then announces itself with clientConnect and keeps that connection: on it the
    roles are reversed and the server's requests (testConnection, messageCheckin, notifyKillUser)
    are served by the model's service on the reverse-channel thread. When the connection is lost the
    thread logs in again, at once after a channel that had held for a while, else after a pause
    that doubles with each failed attempt and each channel lost soon after its login, up to a bound,
    and is shortened at random by up to a quarter (JitteredReloginDelay) so that clients that lost
    the server together do not come back together; NextReloginDelay tells listeners how long the
    thread waits. It goes on until the server refuses the login, the session is killed, Stop is
    called or the process is stopping (ZelServerCall::Stopping: no login, preferences call or
    announcement starts then). The announcement is bounded and ended by the shut-down as server
    calls are.

    Calling order: SetClientType (and the engine credentials), Login, Start; Stop at shut-down,
    from the main thread and never from a listener or a handler. Listeners are told on the
    reverse-channel thread, except OnConnected after a Login called elsewhere; AddListener and
    RemoveListener may be called from any thread, also from inside a notification, and a listener
    is never called after RemoveListener has returned. The login data are reached through the
    facade's pointer attached on the main thread, so the channel thread makes no host call. The
    engine password is kept here only and never logged.

    One process-wide instance, created on first use (thread-safe) and destroyed at process exit;
    a started thread must have been joined by Stop before then. Not copyable.
*/
class KelServerClient final : public ZelServer
{
public:
    // The login's client types.
    static constexpr int kInteractiveClient = 2;
    static constexpr int kEngineClient = 4;

    static KelServerClient& GetInstance();
    ~KelServerClient() override;

    KelServerClient(const KelServerClient&) = delete;
    KelServerClient& operator=(const KelServerClient&) = delete;

    void SetClientType(int clientType);
    void SetUserName(const std::wstring& userName);
    void SetPassword(const std::wstring& password);

    // Logs in, fills the login data and the preferences, then Connect and OnConnected. True when
    // logged in and connected; false on a refusal (refused from now on), or on a failed call or
    // announcement (the channel thread tries again).
    bool Login();
    // Announces the reverse channel for the session with clientConnect and keeps the connection.
    bool Connect(int sessionId);
    // Starts the reverse-channel thread; at most once. False, with one ERROR line, when the thread
    // cannot be created; nothing is thrown.
    bool Start();
    // Logs out when connected (after a login under way on the channel thread has ended), ends
    // the channel and joins the thread. Fine without Start.
    void Stop();
    // Ends the session at the server's request: no logout, the channel closes and the loop ends.
    // Called on the reverse-channel thread by the kill-user handler.
    void Kill();
    bool IsKilled() const { return killed_; }
    bool IsConnected() const { return connected_; }
    bool IsRefused() const { return refused_; }

    // Appends the listener unless it is already registered. Not owned.
    void AddListener(KelServerClientListener* listener);
    // Removes the listener when registered, keeping the others' order.
    void RemoveListener(KelServerClientListener* listener);

    // The text with every "%ZelHOST%" replaced by the configured server host (HOST.Host).
    static std::wstring ExpandHostMacro(const std::wstring& text);
    // The pause before the next login attempt after `failures` failed ones (at least 1): 100 ms,
    // doubling per failure, at most 10 s.
    static std::chrono::milliseconds ReloginDelay(int failures);
    // ReloginDelay less `jitter` (from 0 up to 1) times a quarter of it.
    static std::chrono::milliseconds JitteredReloginDelay(int failures, double jitter);
    // How long the channel thread waits before its next login attempt, as decided when it told
    // OnReconnecting or OnReconnectFailed; 0 when the next attempt comes at once or none is due.
    std::chrono::milliseconds NextReloginDelay() const { return std::chrono::milliseconds(nextReloginDelayMs_.load()); }

private:
    KelServerClient();

    // Login without telling the listeners.
    bool LogInAndConnect();
    void ServeLoop();
    // Serves the server's requests on the connection until it ends, then closes it (unless
    // stopping) and reports a serving error.
    void ServeConnection();
    void Relogin();
    // The jittered pause after `failures` failed attempts (channel thread).
    std::chrono::milliseconds NextPause(int failures);
    // Waits up to `delay`; false when Stop or a stop signal ended the wait.
    bool WaitUnlessStopped(std::chrono::milliseconds delay);
    // Stop was called, or a stop signal ended the calls (ZelServerCall::Stopping): no login starts.
    bool Stopping() const;
    void Notify(void (KelServerClientListener::*event)());
    void StoreLoginData(const SCLogin& login, IZelLoginData& loginData) const;
    void RequestStop();
    // Wakes a blocked serve with shutdown, joins the thread, then closes the connection.
    void EndChannel();
    void CloseConnection();
    // The runtime's receive callback one byte at a time, so that nothing after the message is read.
    static std::size_t ReceiveWithoutReadAhead(struct soap* context, char* buffer, std::size_t length);

    std::thread thread_;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> refused_{false};
    std::atomic<bool> killed_{false};
    std::atomic<bool> connected_{false};
    std::atomic<bool> logNextLoginFailure_{true};
    std::atomic<long long> nextReloginDelayMs_{0};
    // Steady-clock ticks of the last announced channel.
    std::atomic<std::chrono::steady_clock::rep> connectedAt_{0};
    // Channel thread: failed attempts and channels lost soon after their login since the last
    // channel that held; the next pause grows with it.
    int setbacks_ = 0;
    std::minstd_rand random_;
    int clientType_ = kInteractiveClient;
    std::wstring userName_;
    std::wstring password_;

    std::recursive_mutex listenersMutex_;
    std::vector<KelServerClientListener*> listeners_;

    // Held by the channel thread through each login attempt, and by Stop while it decides on the
    // logout.
    std::mutex loginMutex_;
    // Guards the serving socket and the stop wake-up between Stop and the channel thread.
    std::mutex stopMutex_;
    std::condition_variable stopWake_;
    SOAP_SOCKET servingSocket_ = SOAP_INVALID_SOCKET;
    // The context's own receive callback while clientConnect reads its answer.
    std::size_t (*receiveWithReadAhead_)(struct soap*, char*, std::size_t) = nullptr;
};
