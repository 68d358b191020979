#include "ZelIDEngine/ZelEngine.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <sstream>
#include <mutex>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "InDesignModel/Core/KelServerClient.h"
#include "ZelIDEngine/detail/EngineWorkFolders.h"
#include "commonZi/ContentManager/ZelPendingGiveBacks.h"
#include "InDesignModel/Core/ZelServer.h"
#include "ZelIDEngine/ZelEngineCommandHandler.h"
#include "ZelIDEngine/ZelEngineCommangManager.h"
#include "ZelIDEngine/ZelEngineService.h"
#include "ZelIDEngine/ZelEngineThread.h"
#include "ZelIDEngine/detail/ReachableAddress.h"
#include "common/VyLogger.h"
#include "common/VyModuleState.h"
#include "common/VyTextUtils.h"
#include "host/runner/MainLoop.h"
#include "session/ZelClientConfig.h"
#include "session/ZelConnectionShares.h"
#include "session/ZelLoginData.h"
#include "session/ZelRequestGuard.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCRegisterEngine.h"
#include "soap/Commands/SCUnregisterEngine.h"

namespace
{


constexpr int kListenBacklog = 50;
constexpr int kListenerKind = 0;
constexpr int kClientEngineKind = 1;
// Exit code of a headless host whose engine cannot listen.
constexpr int kExitCannotListen = 3;

// Accepted connections wait this long for the next request and for a peer that reads slowly; the
// wait for a command's completion is not a socket wait.
constexpr int kConnectionTimeoutSeconds = 60;
// An answer still being sent when the connection closes gets this long to leave.
constexpr unsigned short kLingerSeconds = 5;
constexpr int kEngineKeepAliveIdleSeconds = 60;
constexpr auto kAcceptFailurePause = std::chrono::milliseconds(100);
constexpr auto kStartTimeout = std::chrono::seconds(10);
// How long Stop lets connections finish sending their answers before it shuts them down.
constexpr auto kConnectionDrainTime = std::chrono::seconds(2);
// While every connection slot is taken the listen loop looks for a free one this often; it says so
// in the log at most this often.
constexpr auto kSlotPoll = std::chrono::milliseconds(20);
constexpr auto kFullLogInterval = std::chrono::seconds(1);

void EngineLog(int level, const std::string& message) { VyLogger::GetInstance().Log(level, message); }

// The serving copy of the client connection leaves the socket to the connection, its one owner.
int KeepSocketOpen(struct soap*, SOAP_SOCKET) { return SOAP_OK; }

} // namespace

namespace
{

// The process-wide engine. Never destroyed at exit: the orderly shut-down stops it
// (ZelMStartupShutdown). A static engine would be stopped by its destructor during exit(), after
// objects it uses (the command queue, the server client, the configuration) may already be gone; an
// exit without the shut-down leaves its threads to the end of the process instead. Forgotten with
// what the module keeps (stopped first when it still runs): the next GetInstance makes a new one
// from the configuration as it is then.
struct EngineHolder final : VyForgettable
{
    std::mutex mutex;
    ZelEngine* engine = nullptr;

    void Forget() override
    {
        ZelEngine* forgotten = nullptr;
        {
            const std::lock_guard lock(mutex);
            forgotten = std::exchange(engine, nullptr);
        }
        if (forgotten == nullptr)
            return;
        try {
            forgotten->Stop();
        } catch (...) {
            EngineLog(VyLogLevel::kError, "engine: stopping it to forget it failed");
        }
        delete forgotten;
    }
};

EngineHolder& TheEngineHolder()
{
    static EngineHolder* const holder = new EngineHolder();
    return *holder;
}

} // namespace

ZelEngine& ZelEngine::GetInstance()
{
    EngineHolder& holder = TheEngineHolder();
    const std::lock_guard lock(holder.mutex);
    if (holder.engine == nullptr) {
        holder.engine = new ZelEngine(SettingsFromConfiguration());
        // After what its construction made (the server client it listens to): forgotten before them.
        VyModuleState::Made(&holder);
    }
    return *holder.engine;
}

ZelEngine::Settings ZelEngine::SettingsFromConfiguration()
{
    const ZelClientConfig& config = ZelClientConfig::GetInstance();
    Settings settings;
    settings.engineMode = config.GetEngineMode();
    settings.host = Utf16ToUtf8(config.GetEngineHost());
    settings.port = config.GetEnginePort();
    settings.serverHost = Utf16ToUtf8(config.GetHost());
    settings.allowedPeers = ZelEnginePeerFilter::SplitList(Utf16ToUtf8(config.GetEngineAllowedPeers()));
    settings.maxRequestBytes = static_cast<std::uint64_t>(config.GetEngineMaxRequestBytes());
    settings.maxConnections = config.GetEngineMaxConnections();
    settings.requestDeadline = config.GetEngineRequestDeadline();
    settings.firstByteDeadline = config.GetEngineFirstByteDeadline();
    return settings;
}

// Input and output modes 0: a connection of the listener serves one request.
ZelEngine::ZelEngine(Settings settings)
    : ZelIDEngineService(SOAP_IO_DEFAULT, SOAP_IO_DEFAULT), settings_(std::move(settings)),
      peerFilter_(settings_.serverHost, settings_.allowedPeers)
{
    KelServerClient::GetInstance().AddListener(this);
}

ZelEngine::~ZelEngine()
{
    KelServerClient::GetInstance().RemoveListener(this);
    // A started engine that nobody stopped; the shut-down has normally done it.
    if (!thread_.joinable())
        return;
    try {
        Stop();
    } catch (...) {
        EngineLog(VyLogLevel::kError, "engine: stopping at destruction failed");
    }
}

void ZelEngine::Start()
{
    assert(!thread_.joinable() && "the engine starts once");
    if (settings_.engineMode)
        peerFilter_.Resolve();
    try {
        thread_ = std::thread([this] {
            if (settings_.engineMode)
                ListenLoop();
            else
                ClientEngineLoop();
        });
    } catch (const std::system_error& error) {
        EngineLog(VyLogLevel::kError, fmt::format("engine: cannot start the engine thread: {}", error.what()));
        running_ = false;
        return;
    }
    if (!settings_.engineMode)
        return;

    std::unique_lock lock(startMutex_);
    if (!startChanged_.wait_for(lock, kStartTimeout, [this] { return bindDone_; })) {
        EngineLog(VyLogLevel::kError, "engine: the listener did not report within 10 seconds");
        return;
    }
    if (!bound_) {
        lock.unlock();
        hs::RequestQuit(kExitCannotListen,
                        fmt::format("the engine cannot listen on {}:{}", settings_.host, settings_.port));
    }
}

void ZelEngine::Stop()
{
    if (thread_.joinable() && thread_.get_id() == std::this_thread::get_id())
        throw std::system_error(std::make_error_code(std::errc::resource_deadlock_would_occur),
                                "ZelEngine::Stop on the engine thread");
    if (stopped_)
        return;
    stopped_ = true;
    running_ = false;
    // The client engine's serve returns only once its handler has an answer: waiting commands are
    // answered before its connection goes.
    if (!settings_.engineMode)
        ZelEngineCommangManager::GetInstance().Close();
    if (registered_)
        UnregisterEngine();

    if (settings_.engineMode) {
        {
            // Wakes a blocked accept; the descriptor stays open until the engine thread is joined.
            const std::lock_guard lock(startMutex_);
            if (soap_valid_socket(master))
                ::shutdown(master, SHUT_RDWR);
        }
        startChanged_.notify_all();
        ZelEngineCommangManager::GetInstance().Close();
        StopConnections();
    } else {
        std::unique_lock lock(clientMutex_);
        DropClientConnection(lock);
    }
    clientChanged_.notify_all();

    if (thread_.joinable())
        thread_.join();
    if (soap_valid_socket(master)) {
        ::close(master);
        master = SOAP_INVALID_SOCKET;
    }
}

bool ZelEngine::RegisterEngine()
{
    // A re-login that races with Stop must not leave a registration behind.
    if (!running_)
        return false;
    return settings_.engineMode ? RegisterListener() : RegisterClientEngine();
}

bool ZelEngine::UnregisterEngine()
{
    registered_ = false;
    const int engineId = engineId_;
    bool unregistered = false;
    {
        ZelServerCall call;
        SCUnregisterEngine command;
        if (settings_.engineMode)
            command.SetIntParam0(engineId);
        unregistered = call.Execute(command);
    }
    if (unregistered)
        EngineLog(VyLogLevel::kInfo, settings_.engineMode ? fmt::format("Unregistered engine id: {}", engineId)
                                             : std::string("Unregistered engine"));
    if (!settings_.engineMode) {
        std::unique_lock lock(clientMutex_);
        DropClientConnection(lock);
    }
    return unregistered;
}

void ZelEngine::OnConnected()
{
    // Before the first registration no command can run: what the work folders hold was left by an
    // earlier process.
    if (settings_.engineMode && !workFoldersEmptied_.exchange(true))
        engine_detail::EmptyEngineWorkFolders();
    if (settings_.engineMode)
        peerFilter_.Resolve();
    // Documents that went unreturned while the server could not be reached go back before new work.
    ZelPendingGiveBacks::GetInstance().SendKept();
    RegisterEngine();
    {
        // Under the mutex: the client engine's loop, which waits for this without a time limit,
        // cannot miss it between its look and its wait.
        const std::lock_guard lock(clientMutex_);
        connected_ = true;
    }
    clientChanged_.notify_all();
}

void ZelEngine::OnServeError() { connected_ = false; }

ZelIDEngineService* ZelEngine::copy()
{
    return new ZelEngineService(static_cast<const struct soap&>(*this));
}

int ZelEngine::EngineExecCommand(vys__CRequest* command, ide__EngineExecCommandResponse& result)
{
    return ZelEngineCommandHandler::EngineExecCommand(*this, command, result.data);
}

void ZelEngine::ListenLoop()
{
    EngineLog(VyLogLevel::kInfo, "Starting Engine");
    SOAP_SOCKET bound = SOAP_INVALID_SOCKET;
    {
        const std::lock_guard lock(startMutex_);
        if (running_) {
            bind_flags = SO_REUSEADDR;
            accept_flags = SO_LINGER;
            linger_time = kLingerSeconds;
            recv_timeout = kConnectionTimeoutSeconds;
            send_timeout = kConnectionTimeoutSeconds;
            socket_flags = MSG_NOSIGNAL;
            ZelRequestGuard::Settings guard;
            guard.listenerName = "engine";
            guard.maxRequestBytes = settings_.maxRequestBytes;
            guard.deadlineSeconds = settings_.requestDeadline;
            guard.firstByteSeconds = settings_.firstByteDeadline;
            // The server's requests never come from a web page: the same rule as the local
            // listener's, with the engine's own host name and the allowed peers' names as hosts.
            guard.localCallersOnly = true;
            guard.allowedHosts.push_back(settings_.host);
            guard.allowedHosts.insert(guard.allowedHosts.end(), settings_.allowedPeers.begin(),
                                      settings_.allowedPeers.end());
            ZelRequestGuard::Install(this, guard);
            bound = bind(settings_.host.c_str(), settings_.port, kListenBacklog);
            if (!soap_valid_socket(bound)) {
                EngineLog(VyLogLevel::kError, SoapFaultLine(this));
                running_ = false;
            } else {
                EngineLog(VyLogLevel::kInfo, fmt::format("Listen on {}:{}", settings_.host, settings_.port));
            }
        }
        bound_ = soap_valid_socket(bound);
        bindDone_ = true;
    }
    startChanged_.notify_all();

    while (running_) {
        if (WaitForAFreeSlot())
            continue;
        if (soap_valid_socket(accept())) {
            ServeAccepted();
            continue;
        }
        if (!running_)
            break;
        if (error != SOAP_OK)
            EngineLog(VyLogLevel::kError, SoapFaultLine(this));
        else
            EngineLog(VyLogLevel::kError, fmt::format("Unknown error in soap_accept errno = {} errnum = {}", errno, errnum));
        // A failure that repeats at once (no descriptors left) must not flood the log.
        std::unique_lock lock(startMutex_);
        startChanged_.wait_for(lock, kAcceptFailurePause, [this] { return !running_; });
    }
    EngineLog(VyLogLevel::kInfo, "Stop Engine");
}

void ZelEngine::ServeAccepted()
{
    const SOAP_SOCKET accepted = socket;
    socket = SOAP_INVALID_SOCKET;
    if (!peerFilter_.Allows(peer.addr)) {
        const std::string line =
            refusedPeers_.Refused(ZelEnginePeerFilter::FormatAddress(peer.addr), std::chrono::steady_clock::now());
        if (!line.empty())
            EngineLog(VyLogLevel::kWarn, line);
        ::close(accepted);
        return;
    }

    std::unique_ptr<ZelIDEngineService> service;
    socket = accepted;
    try {
        service.reset(copy());
    } catch (const std::bad_alloc&) {
    }
    socket = SOAP_INVALID_SOCKET;
    if (!service) {
        EngineLog(VyLogLevel::kError, "engine: no memory for a connection, closing it");
        ::close(accepted);
        return;
    }

    ReapFinishedConnections();
    const std::string address = ZelEnginePeerFilter::FormatAddress(peer.addr);
    const bool fromServer = peerFilter_.IsServer(peer.addr);
    const std::lock_guard lock(connectionsMutex_);
    // Stop has taken the connections over: this late one is not served.
    if (!running_)
        return;
    if (IsOverItsShare(address, fromServer)) {
        service->socket = SOAP_INVALID_SOCKET;
        ::close(accepted);
        const auto now = std::chrono::steady_clock::now();
        if (now - lastShareLine_ >= kFullLogInterval) {
            lastShareLine_ = now;
            EngineLog(VyLogLevel::kWarn,
                      fmt::format("engine: {} holds its share of the connections; a further one is closed", address));
        }
        return;
    }
    auto connection = std::make_unique<ZelEngineThread>(std::move(service));
    if (connection->Start())
        connections_.push_back(ServedConnection{std::move(connection), address, fromServer});
}

bool ZelEngine::IsOverItsShare(const std::string& address, bool fromServer) const
{
    if (fromServer)
        return false;
    int others = 0;
    int fromPeer = 0;
    for (const ServedConnection& connection : connections_) {
        if (connection.fromServer)
            continue;
        ++others;
        if (connection.peer == address)
            ++fromPeer;
    }
    // The content server's addresses are the engine's own peers (ZelConnectionShares).
    return ZelConnectionShares::IsOverShare(settings_.maxConnections, others, fromPeer);
}

void ZelEngine::ReapFinishedConnections()
{
    std::list<ServedConnection> finished;
    {
        const std::lock_guard lock(connectionsMutex_);
        for (auto it = connections_.begin(); it != connections_.end();) {
            if (it->thread->IsFinished())
                finished.splice(finished.end(), connections_, it++);
            else
                ++it;
        }
    }
    // Joined outside the lock; each thread has already ended.
    finished.clear();
}

bool ZelEngine::WaitForAFreeSlot()
{
    ReapFinishedConnections();
    std::size_t open = 0;
    {
        const std::lock_guard lock(connectionsMutex_);
        open = connections_.size();
    }
    if (static_cast<int>(open) < settings_.maxConnections)
        return false;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastFullLine_ >= kFullLogInterval) {
        lastFullLine_ = now;
        EngineLog(VyLogLevel::kWarn, fmt::format("engine: {} connections open, new ones wait", open));
    }
    std::unique_lock lock(startMutex_);
    startChanged_.wait_for(lock, kSlotPoll, [this] { return !running_; });
    return true;
}

void ZelEngine::StopConnections()
{
    std::list<ServedConnection> connections;
    {
        const std::lock_guard lock(connectionsMutex_);
        connections.swap(connections_);
    }
    const auto deadline = std::chrono::steady_clock::now() + kConnectionDrainTime;
    for (const auto& connection : connections)
        connection.thread->WaitFinished(deadline);
    for (const auto& connection : connections)
        connection.thread->Shutdown();
    connections.clear();
}

bool ZelEngine::RegisterListener()
{
    registered_ = false;
    ZelServerCall call;
    SCRegisterEngine command;
    command.SetIntParam0(kListenerKind);
    // A listener on every interface registers the address that leads to the server instead.
    std::string address = settings_.host;
    if (engine_detail::IsWildcardAddress(address)) {
        const ZelClientConfig& config = ZelClientConfig::GetInstance();
        address = engine_detail::LocalAddressTowards(Utf16ToUtf8(config.GetHost()), config.GetPort());
        if (address.empty()) {
            EngineLog(VyLogLevel::kError, fmt::format("engine: no local address leads to the server; \"{}\" cannot be "
                                                      "called back, set ZelENGINE.Host", settings_.host));
            return false;
        }
    }
    command.SetStringParam1(Utf8ToUtf16(address));
    command.SetIntParam2(settings_.port);
    if (!call.Execute(command))
        return false;
    const int engineId = command.GetResultInt0();
    engineId_ = engineId;
    registered_ = true;
    EngineLog(VyLogLevel::kInfo, fmt::format("Registered engine id: {}", engineId));
    return true;
}

bool ZelEngine::RegisterClientEngine()
{
    registered_ = false;
    {
        std::unique_lock lock(clientMutex_);
        DropClientConnection(lock);
    }

    constexpr soap_mode kKeptChunked = SOAP_IO_KEEPALIVE | SOAP_IO_CHUNK;
    auto connection = std::make_unique<ZelServer>(kKeptChunked, kKeptChunked);
    // No limit on the number of requests the server may send over this connection.
    connection->max_keep_alive = 0;

    const ZelLoginData& loginData = ZelLoginData::GetInstance();
    const int sessionId = loginData.GetSessionId();
    const int userId = loginData.GetUserId();
    bool registered = false;
    {
        SCRegisterEngine command;
        command.SetIntParam0(kClientEngineKind);
        vys__CRequest* request = command.CompleteRequest();
        request->mIdSesion = sessionId;
        request->mIdUsuario = userId;
        connection->soap_header(static_cast<unsigned int>(sessionId), true, static_cast<unsigned int>(userId));
        nskel__ExecCommandResponse answer;
        if (connection->ExecCommand(request, answer) != SOAP_OK) {
            EngineLog(VyLogLevel::kError, fmt::format("engine: client engine registration failed: {}", SoapFaultLine(connection.get())));
        } else {
            command.SetResponse(answer.data);
            registered = !command.HasError();
            if (!registered)
                EngineLog(VyLogLevel::kError, fmt::format("engine: the server refused the client engine: ({}) {}",
                                             command.GetErrorCode(), Utf16ToUtf8(command.GetErrorText())));
        }
    }
    if (!registered || !soap_valid_socket(connection->socket))
        return false;

    const int on = 1;
    const int idle = kEngineKeepAliveIdleSeconds;
    if (setsockopt(connection->socket, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) != 0 ||
        setsockopt(connection->socket, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle) != 0)
        EngineLog(VyLogLevel::kError, "Error setting TCP_KEEPALIVE in ZelEngine::RegisterEngine");
    EngineLog(VyLogLevel::kInfo, "Registered client engine");

    std::unique_lock lock(clientMutex_);
    if (!running_)
        return false;
    // A registration on another thread may have got in first: the latest one wins.
    DropClientConnection(lock);
    clientConnection_ = std::move(connection);
    registered_ = true;
    lock.unlock();
    clientChanged_.notify_all();
    return true;
}

void ZelEngine::DropClientConnection(std::unique_lock<std::mutex>& lock)
{
    if (soap_valid_socket(servingSocket_))
        ::shutdown(servingSocket_, SHUT_RDWR);
    clientChanged_.wait(lock, [this] { return !soap_valid_socket(servingSocket_); });
    clientConnection_.reset();
}

void ZelEngine::ClientEngineLoop()
{
    std::unique_lock lock(clientMutex_);
    while (running_) {
        if (!connected_ || clientConnection_ == nullptr) {
            // Until the session is up with the server's connection registered, or Stop: each is
            // changed under the mutex (or with it taken before the notice), so a wait without a
            // time limit misses none, and an idle client is not woken ten times a second.
            clientChanged_.wait(lock, [this] { return !running_ || (connected_ && clientConnection_ != nullptr); });
            continue;
        }
        ZelServer* connection = clientConnection_.get();
        auto service = std::make_unique<ZelEngineService>(static_cast<const struct soap&>(*connection));
        service->fclosesocket = &KeepSocketOpen;
        // Requests come when the server has work: wait for them without limit; TCP keep-alive
        // finds a peer that has gone.
        service->recv_timeout = 0;
        servingSocket_ = connection->socket;
        lock.unlock();
        service->serve();
        // The socket and its TLS session stay the connection's: the copy lets go of them.
        service->socket = SOAP_INVALID_SOCKET;
#ifdef WITH_OPENSSL
        service->ssl = nullptr;
        service->bio = nullptr;
#endif
        service.reset();
        lock.lock();
        servingSocket_ = SOAP_INVALID_SOCKET;
        // However serving ended, the connection is spent: the server's next registration brings
        // a new one.
        if (clientConnection_.get() == connection)
            clientConnection_.reset();
        clientChanged_.notify_all();
    }
}
