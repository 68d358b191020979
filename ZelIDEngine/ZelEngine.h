#pragma once
// The engine service: the SOAP side through which the content server hands work to the model plug-in.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "InDesignModel/Core/KelServerClientListener.h"
#include "ZelIDEngine/ZelEnginePeerFilter.h"
#include "ZelIDEngine/detail/RefusedPeerLog.h"
#include "soapZelIDEngineService.h"

class ZelEngineThread;
class ZelServer;

/**
    Serves the engine operation "ide:EngineExecCommand" in one of two forms, fixed at construction:

    - Engine mode (ZelENGINE.EngineMode true): a listener on ZelENGINE.Host and ZelENGINE.Port. Each
      accepted connection whose peer passes ZelEnginePeerFilter is served on its own ZelEngineThread
      by a copy of this service; any other peer is closed unread with a WARN line (at most one a
      minute per peer address). At most `maxConnections` are served at once; further connections
      wait in the backlog. A quarter of the slots (at least one, with two or more) is kept for the
      content server's own addresses, so that other peers holding connections never lock it out;
      any other peer address holds at most a quarter of the rest (at least one) at once, and a
      connection beyond its share is closed unread (a WARN line at most once a second). Requests pass ZelRequestGuard (size limit, deadline, well-formed XML,
      no web-page requests: no Origin, a SOAP content type, a Host naming loopback, the engine's host or
      an allowed peer, else HTTP 403 before any handler runs). Each connected
      notice of the server client registers the host and port with SCRegisterEngine and keeps the
      engine id the server returns.
    - Client engine (otherwise): each connected notice opens a kept connection of its own to the
      server, registers on it as a client engine, and the engine thread serves the server's
      requests arriving on that same connection.

    Every served connection dispatches to ZelEngineCommandHandler; any other operation gets the
    runtime's no-method fault. A connection of the listener serves one request.

    Threads: Start, Stop and the destructor run on the host's main thread; OnConnected on the thread
    that logged in (the main thread first, the reverse channel after a re-login), OnServeError on
    the reverse channel; registration never runs on the engine thread. Not copyable.
*/
class ZelEngine : public ZelIDEngineService, public KelServerClientListener
{
public:
    /// What an engine is built from; the process-wide engine takes it from the client configuration.
    struct Settings
    {
        bool engineMode = false;
        /// The host to listen on, UTF-8 (engine mode).
        std::string host = "localhost";
        int port = 10362;
        /// The content server's host (HOST.Host), UTF-8: its addresses may reach the listener.
        std::string serverHost;
        /// Further peers the listener serves (ZelENGINE.AllowedPeers): addresses or host names.
        std::vector<std::string> allowedPeers;
        /// Longest request accepted, in decoded bytes.
        std::uint64_t maxRequestBytes = 64u << 20;
        /// Connections served at once; further ones wait in the backlog.
        int maxConnections = 64;
        /// Seconds a whole request may take to arrive.
        int requestDeadline = 120;
        /// Seconds a connection may stay without sending a byte of its request.
        int firstByteDeadline = 10;
    };

    /// The process-wide engine, created on first use from the configuration and registered as a
    /// listener of the server client; never destroyed (Stop ends its work), but forgotten with what
    /// the module keeps (VyModuleState): the next call makes a new one.
    static ZelEngine& GetInstance();
    static Settings SettingsFromConfiguration();

    /// An engine that registers itself as a listener of the server client; running, not started.
    explicit ZelEngine(Settings settings);
    /// Stops an engine that was started and not stopped, and leaves the server client's listeners.
    ~ZelEngine() override;

    ZelEngine(const ZelEngine&) = delete;
    ZelEngine& operator=(const ZelEngine&) = delete;

    /**
        Starts the engine thread: the listen loop in engine mode, the client-engine loop otherwise.
        In engine mode it returns once the listener is bound or binding has failed; a failed bind
        asks the host to quit with exit code 3 (a headless host shuts down, an interactive one only
        notes it). Call once.
    */
    void Start();
    /**
        Stops serving and joins every thread the engine made, in this order: running cleared; the
        unregistration when a registration succeeded; the listener woken; waiting commands answered
        "Engine stopping" (ZelEngineCommangManager::Close); connections given a short bounded wait to
        send their answers, then shut down and joined; the engine thread joined; the listening
        socket closed. The client engine answers waiting commands first, then unregisters and ends
        its connection. A second call does nothing. From the engine thread it throws
        std::system_error (resource deadlock would occur).
    */
    void Stop();

    /// Registers with the server (see the class comment); true on success.
    bool RegisterEngine();
    /// Removes the registration; true when the server accepted it. Client engine: deletes the
    /// client connection whatever the answer.
    bool UnregisterEngine();

    /// The id of the latest successful registration in engine mode; 0 before.
    int GetEngineId() const { return engineId_; }

    /// Registers anew, then counts the engine connected whatever the registration gave.
    void OnConnected() override;
    /// The reverse channel failed: no longer connected.
    void OnServeError() override;

    /// A service on a copy of this context (the accepted socket) that forwards to the engine's handler.
    ZelIDEngineService* copy() override;
    int EngineExecCommand(vys__CRequest* command, ide__EngineExecCommandResponse& result) override;

private:
    void ListenLoop();
    void ClientEngineLoop();
    void ServeAccepted();
    /// Whether a connection from the peer would take more than its share of the slots; call with
    /// connectionsMutex_ held.
    bool IsOverItsShare(const std::string& peer, bool fromServer) const;
    void ReapFinishedConnections();
    /// Waits briefly while every connection slot is taken; false when a slot is free.
    bool WaitForAFreeSlot();
    void StopConnections();
    bool RegisterListener();
    bool RegisterClientEngine();
    void DropClientConnection(std::unique_lock<std::mutex>& lock);

    const Settings settings_;
    ZelEnginePeerFilter peerFilter_;

    std::thread thread_;
    // Main thread only: Stop has run.
    bool stopped_ = false;
    std::atomic<bool> running_{true};
    std::atomic<bool> connected_{false};
    std::atomic<int> engineId_{0};
    /// Set only by a registration that succeeded; cleared by the unregistration.
    std::atomic<bool> registered_{false};
    // Engine mode: the work folders were emptied, at the first connected notice.
    std::atomic<bool> workFoldersEmptied_{false};

    // Engine mode: the bind outcome handed from the engine thread to Start.
    std::mutex startMutex_;
    std::condition_variable startChanged_;
    bool bindDone_ = false;
    bool bound_ = false;

    // Engine mode: the connection threads with their peers, reaped as new connections come, joined
    // by Stop.
    struct ServedConnection
    {
        std::unique_ptr<ZelEngineThread> thread;
        std::string peer;
        bool fromServer = false;
    };
    std::mutex connectionsMutex_;
    std::list<ServedConnection> connections_;
    // Engine thread only: which refused peers are logged, and when the listener last said it was full.
    engine_detail::RefusedPeerLog refusedPeers_;
    std::chrono::steady_clock::time_point lastFullLine_{};
    std::chrono::steady_clock::time_point lastShareLine_{};

    // Client engine: the kept connection, and its socket while a copy of its context serves on it
    // (the copy never closes it; the connection is deleted only once serving has ended).
    std::mutex clientMutex_;
    std::condition_variable clientChanged_;
    std::unique_ptr<ZelServer> clientConnection_;
    SOAP_SOCKET servingSocket_ = SOAP_INVALID_SOCKET;
};
