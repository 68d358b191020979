#include "ui/client/KelMiniSSvrImpl.h"

#include "common/VyLogger.h"
#include "common/VyTextUtils.h"
#include "session/ZelClientConfig.h"
#include "session/ZelConnectionShares.h"
#include "session/ZelErrorReporter.h"
#include "session/ZelLoginData.h"
#include "session/ZelLoopbackPeerOwner.h"
#include "session/ZelRequestGuard.h"
#include "ui/client/detail/MiniSoapThread.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <list>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <semaphore>
#include <sstream>
#include <stop_token>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {


constexpr auto kStartTimeout = std::chrono::seconds(10);
// Accept failures with a system error: the pause after the first one, doubled after each further
// one up to the limit. A run of this many failures in a row is reported once; the loop goes on.
constexpr auto kFirstAcceptPause = std::chrono::milliseconds(20);
constexpr auto kLongestAcceptPause = std::chrono::milliseconds(1000);
constexpr int kAcceptFailuresInARow = 8;
// While every connection slot is taken the accept loop waits for a connection to finish, and looks
// again at least this often; it says so in the log at most this often.
constexpr auto kSlotPoll = std::chrono::milliseconds(20);
constexpr auto kFullLogInterval = std::chrono::seconds(1);
// The threads of connections whose last answer went out may still be ending while new connections
// take their slots; at most this many connection threads per slot exist at once.
constexpr int kThreadsPerSlot = 2;

// The address bound for a host: IPv4 loopback for "localhost" and any 127.x.x.x, IPv6 loopback for
// any spelling of ::1; nothing for every other host.
std::optional<std::string> LoopbackBindAddress(const std::string& host)
{
    std::string lower(host);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "localhost")
        return "127.0.0.1";
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127 ? std::optional<std::string>("127.0.0.1") : std::nullopt;
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6))
        return "::1";
    return std::nullopt;
}

int PortOfSocket(SOAP_SOCKET socket)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 0;
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port);
    return 0;
}

// "<where>: <why>" of the context's error, e.g. "bind failed in soap_bind(): Address already in use".
std::string ContextErrorText(struct soap* context)
{
    const char* reason = soap_fault_string(context);
    const char* where = soap_fault_detail(context);
    std::string text = where != nullptr ? where : "";
    if (reason != nullptr && *reason != '\0')
        text += (text.empty() ? "" : ": ") + std::string(reason);
    return text.empty() ? fmt::format("error {}", context->error) : text;
}

void Log(int level, const std::string& message) { VyLogger::GetInstance().Log(level, message); }

// The peer address of an accepted connection as text; empty when it has none.
std::string PeerAddressText(const struct soap& context)
{
    char text[INET6_ADDRSTRLEN] = {};
    const auto& address = context.peer.storage;
    if (address.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
    else if (address.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text, sizeof text);
    return text;
}

// Where a connection's exchange is, as its slot sees it.
enum ConnectionPhase : int {
    // Nothing of a next request has been read, not even into the runtime's buffer.
    kWaitingForRequest,
    // A request is being read, run or answered.
    kServing,
    // Its peer hung up while it waited for a request: its slot went to another connection.
    kReleased,
};

// Whose an open connection is.
struct ConnectionSlot
{
    // "user <uid>", or the address when the user cannot be told.
    std::string peer;
    // The connection comes from a program of the user running the client.
    bool own = false;
    // Its last answer is going out and the connection closes after it, or its peer hung up while
    // it waited for a request: it holds no slot.
    bool leaving = false;
    // Shared with the connection's copy, which moves it on.
    std::shared_ptr<std::atomic<int>> phase;
};

} // namespace

// What the listening object keeps besides its context. The thread list and `started` belong to
// the listener thread until Stop has joined it; the rest is shared under the mutex.
class KelMiniSSvrImpl::Listener {
public:
    Listener(std::string host, int port, int backlog) : host(std::move(host)), port(port), backlog(backlog) {}

    // Closes a connection's socket for its copy and forgets it: its slot is free from here on,
    // while its thread still ends, and the accept loop that waits for a slot is woken.
    int CloseConnection(struct soap* context, SOAP_SOCKET socket)
    {
        {
            const std::lock_guard lock(mutex);
            const auto open = openConnections.find(socket);
            if (open != openConnections.end()) {
                if (!open->second.leaving)
                    --slotsTaken;
                openConnections.erase(open);
                ++slotChanges;
            }
        }
        wake.notify_all();
        return ZelRequestGuard::CloseGently(context, socket);
    }

    // Frees the slot of a connection whose last answer is going out (it closes right after); Stop
    // still shuts it down.
    void ConnectionLeaving(SOAP_SOCKET socket)
    {
        {
            const std::lock_guard lock(mutex);
            const auto open = openConnections.find(socket);
            if (open == openConnections.end() || open->second.leaving)
                return;
            open->second.leaving = true;
            --slotsTaken;
            ++slotChanges;
        }
        wake.notify_all();
    }

    // Frees the slots of connections that wait for a request while their peers have hung up and
    // left nothing unread: all they will read is the end, and then they close. A connection that
    // reads a request after all takes its slot back (RetakeSlot). How many were freed.
    int ReleaseHungUpConnections()
    {
        int freed = 0;
        {
            const std::lock_guard lock(mutex);
            // The sockets stay open while the mutex is held: a connection is forgotten under it
            // before its socket is closed.
            std::vector<pollfd> waiting;
            for (const auto& [socket, slot] : openConnections) {
                if (!slot.leaving && slot.phase && slot.phase->load() == kWaitingForRequest)
                    waiting.push_back(pollfd{socket, POLLRDHUP, 0});
            }
            if (waiting.empty() || ::poll(waiting.data(), waiting.size(), 0) <= 0)
                return 0;
            for (const pollfd& entry : waiting) {
                int unread = 0;
                if ((entry.revents & (POLLRDHUP | POLLHUP | POLLERR)) == 0 ||
                    ::ioctl(entry.fd, FIONREAD, &unread) != 0 || unread != 0)
                    continue;
                ConnectionSlot& slot = openConnections.find(entry.fd)->second;
                int expected = kWaitingForRequest;
                if (!slot.phase->compare_exchange_strong(expected, kReleased))
                    continue;
                slot.leaving = true;
                --slotsTaken;
                ++slotChanges;
                ++freed;
            }
        }
        if (freed > 0)
            wake.notify_all();
        return freed;
    }

    // A connection whose slot was released reads a request after all: it holds a slot again (over
    // the cap until another one is freed).
    void RetakeSlot(SOAP_SOCKET socket)
    {
        const std::lock_guard lock(mutex);
        const auto open = openConnections.find(socket);
        if (open == openConnections.end() || !open->second.leaving)
            return;
        open->second.leaving = false;
        ++slotsTaken;
    }

    // Takes a slot for a connection's socket (Stop shuts the open ones down); false once stopping.
    bool AddConnection(SOAP_SOCKET socket, ConnectionSlot slot)
    {
        const std::lock_guard lock(mutex);
        if (stopping)
            return false;
        const auto [open, added] = openConnections.insert_or_assign(socket, std::move(slot));
        if (!added && !open->second.leaving)
            --slotsTaken;
        ++slotsTaken;
        open->second.leaving = false;
        return true;
    }

    void SetErrorText(std::wstring text)
    {
        const std::lock_guard lock(mutex);
        errorText = std::move(text);
    }

    // Waits for the pause or until Stop, whichever comes first.
    void Pause(std::chrono::milliseconds pause)
    {
        std::unique_lock lock(mutex);
        wake.wait_for(lock, pause, [this] { return stopping.load(); });
    }

    // Called on a connection's thread when it has ended: wakes the accept loop that waits for
    // the thread to be reaped.
    void ConnectionFinished()
    {
        {
            const std::lock_guard lock(mutex);
            ++slotChanges;
        }
        wake.notify_all();
    }

    // How many times so far a slot was freed or a connection's thread ended.
    std::uint64_t SlotChanges() const
    {
        const std::lock_guard lock(mutex);
        return slotChanges;
    }

    // How many slots the open connections take.
    std::size_t SlotsTaken() const
    {
        const std::lock_guard lock(mutex);
        return slotsTaken;
    }

    // Waits until a slot is freed or a thread ends after `seen` such changes, until Stop or for
    // at most the pause, whichever comes first.
    void WaitForFreePlace(std::uint64_t seen, std::chrono::milliseconds pause)
    {
        std::unique_lock lock(mutex);
        wake.wait_for(lock, pause, [this, seen] { return stopping.load() || slotChanges != seen; });
    }

    const std::string host;
    const int port;
    const int backlog;
    std::string bindAddress;

    // Whether a new connection of another user's `peer` is beyond its share of the open ones.
    bool IsOverItsShare(const std::string& peer) const
    {
        const std::lock_guard lock(mutex);
        int others = 0;
        int fromPeer = 0;
        // A connection on its way out still counts here until it is closed, so that another user's
        // connections that do not read their last answers cannot take the threads of the slots.
        for (const auto& [socket, slot] : openConnections) {
            if (slot.own)
                continue;
            ++others;
            if (slot.peer == peer)
                ++fromPeer;
        }
        return ZelConnectionShares::IsOverShare(maxConnections, others, fromPeer);
    }

    std::thread thread;
    std::binary_semaphore ready{0};
    bool started = false;
    std::atomic<int> boundPort{0};
    int maxConnections = 32;
    std::stop_source stopSource;
    // The threads of the connections, open or ending, until reaped.
    std::list<std::unique_ptr<MiniSoapThread>> connections;
    ZelLoopbackPeerOwner owners;
    std::chrono::steady_clock::time_point lastShareLine{};

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::atomic<bool> stopping{false};
    std::wstring errorText;
    // The open connections: a slot each from the accept until the socket is closed or its last
    // answer goes out.
    std::map<SOAP_SOCKET, ConnectionSlot> openConnections;
    std::size_t slotsTaken = 0;
    std::uint64_t slotChanges = 0;
};

// Keep-alive mode: a client that asks for it keeps its connection (and its thread) for up to 100
// requests; the default modes would close every connection after one answer.
KelMiniSSvrImpl::KelMiniSSvrImpl(std::string host, int port, int backlog)
    : KelMiniSSvrService(SOAP_IO_KEEPALIVE), listener_(std::make_unique<Listener>(std::move(host), port, backlog))
{
    user = listener_.get();
}

KelMiniSSvrImpl::KelMiniSSvrImpl(const struct soap& context) : KelMiniSSvrService(context)
{
    assert(user != nullptr && "a connection's copy is made from a listening context");
    // The copy owns the accepted connection only; the listening socket stays the listener's. Its
    // time-outs are the listener's (they also made the accepted socket non-blocking).
    master = SOAP_INVALID_SOCKET;
    socket_flags = MSG_NOSIGNAL;
    fclosesocket = &KelMiniSSvrImpl::CloseConnectionSocket;
    fpreparefinalsend = &KelMiniSSvrImpl::AnswerGoingOut;
    nextServeLoop_ = fserveloop;
    fserveloop = &KelMiniSSvrImpl::WaitForNextRequest;
    nextReceive_ = frecv;
    frecv = &KelMiniSSvrImpl::ReceiveRequest;
}

KelMiniSSvrImpl::~KelMiniSSvrImpl()
{
    if (listener_)
        Stop();
}

bool KelMiniSSvrImpl::Start()
{
    assert(listener_ && "only the listening object starts");
    Listener& listener = *listener_;
    assert(!listener.thread.joinable() && !listener.stopping && "Start is called once");

    const std::optional<std::string> address = LoopbackBindAddress(listener.host);
    if (!address) {
        listener.SetErrorText(Utf8ToUtf16(
            fmt::format("the local listener serves the loopback interface only; \"{}\" is not a loopback host",
                        listener.host)));
        Log(VyLogLevel::kError, fmt::format("local listener not started: \"{}\" is not a loopback host", listener.host));
        return false;
    }
    listener.bindAddress = *address;

    try {
        const ZelClientConfig& config = ZelClientConfig::GetInstance();
        const int ioTimeout = config.GetIOTimeout();
        // Inherited by every connection's copy: accepted sockets become non-blocking with these
        // time-outs, and a peer that hangs up cannot raise SIGPIPE.
        send_timeout = ioTimeout;
        recv_timeout = ioTimeout;
        socket_flags = MSG_NOSIGNAL;
        ZelRequestGuard::Settings guard;
        guard.listenerName = "local listener";
        guard.maxRequestBytes = static_cast<std::uint64_t>(config.GetMaxRequestBytes());
        guard.deadlineSeconds = config.GetRequestDeadline();
        guard.firstByteSeconds = config.GetFirstByteDeadline();
        guard.localCallersOnly = true;
        ZelRequestGuard::Install(this, guard);
        listener.maxConnections = config.GetMaxConnections();
        listener.thread = std::thread([this] { Listen(); });
    } catch (const std::exception& error) {
        listener.SetErrorText(Utf8ToUtf16(fmt::format("the local listener cannot start: {}", error.what())));
        Log(VyLogLevel::kError, fmt::format("local listener not started: {}", error.what()));
        return false;
    }

    if (!listener.ready.try_acquire_for(kStartTimeout)) {
        listener.SetErrorText(L"the local listener did not start within 10 seconds");
        Log(VyLogLevel::kError, "local listener not started within 10 seconds");
        Stop();
        return false;
    }
    if (!listener.started) {
        listener.thread.join();
        return false;
    }
    return true;
}

void KelMiniSSvrImpl::Stop()
{
    assert(listener_ && "only the listening object stops");
    Listener& listener = *listener_;
    assert(listener.thread.get_id() != std::this_thread::get_id() && "Stop runs on the host's main thread");
    {
        const std::lock_guard lock(listener.mutex);
        listener.stopping = true;
        // Closing alone would not end a blocked accept on Linux; shutting down does.
        if (soap_valid_socket(master))
            ::shutdown(master, SHUT_RDWR);
    }
    listener.wake.notify_all();
    listener.stopSource.request_stop();
    {
        const std::lock_guard lock(listener.mutex);
        for (const auto& [socket, slot] : listener.openConnections)
            ::shutdown(socket, SHUT_RDWR);
    }
    if (listener.thread.joinable())
        listener.thread.join();
    listener.connections.clear();
    if (soap_valid_socket(master)) {
        fclosesocket(this, master);
        master = SOAP_INVALID_SOCKET;
    }
}

std::wstring KelMiniSSvrImpl::GetErrorText() const
{
    assert(listener_ && "only the listening object has an error text");
    const std::lock_guard lock(listener_->mutex);
    return listener_->errorText;
}

int KelMiniSSvrImpl::GetBoundPort() const
{
    assert(listener_ && "only the listening object is bound");
    return listener_->boundPort;
}

KelMiniSSvrService* KelMiniSSvrImpl::copy() { return new KelMiniSSvrImpl(static_cast<const struct soap&>(*this)); }

int KelMiniSSvrImpl::Command(mkel__Command_Request* command, mkel__Response& result)
{
    // Without a request there is nothing to execute; the generated code would call through null.
    if (command == nullptr)
        return soap_senderfault("mkel:Command carries no request", nullptr);
    result._response = command->Execute();
    return SOAP_OK;
}

int KelMiniSSvrImpl::InicioCliente(mkel__dummy* result) { return SOAP_OK; }

int KelMiniSSvrImpl::LoginInDesignUserID(mkel__LoginInDesignUserID_Response& result)
{
    result.mUserID = ZelLoginData::GetInstance().GetUserId();
    return SOAP_OK;
}

int KelMiniSSvrImpl::CloseConnectionSocket(struct soap* context, SOAP_SOCKET socket)
{
    return static_cast<Listener*>(context->user)->CloseConnection(context, socket);
}

int KelMiniSSvrImpl::AnswerGoingOut(struct soap* context)
{
    // An answer after which the connection closes frees its slot now: the client that connects
    // again as soon as it has read the answer does not wait for the close. A request the guard
    // refused keeps its slot while the close drains the rest of it.
    if (context->keep_alive == 0 && soap_valid_socket(context->socket) && !ZelRequestGuard::WasRefused(context))
        static_cast<Listener*>(context->user)->ConnectionLeaving(context->socket);
    return SOAP_OK;
}

int KelMiniSSvrImpl::WaitForNextRequest(struct soap* context)
{
    auto& connection = static_cast<KelMiniSSvrImpl&>(*context);
    // A request whose bytes came with the previous one is already being read.
    if (context->bufidx >= context->buflen) {
        connection.waitingForRequest_ = true;
        if (connection.phase_)
            connection.phase_->store(kWaitingForRequest);
    }
    return connection.nextServeLoop_ != nullptr ? connection.nextServeLoop_(context) : SOAP_OK;
}

size_t KelMiniSSvrImpl::ReceiveRequest(struct soap* context, char* buffer, size_t length)
{
    auto& connection = static_cast<KelMiniSSvrImpl&>(*context);
    const size_t received = connection.nextReceive_(context, buffer, length);
    if (received > 0 && connection.waitingForRequest_) {
        connection.waitingForRequest_ = false;
        if (connection.phase_ && connection.phase_->exchange(kServing) == kReleased)
            static_cast<Listener*>(context->user)->RetakeSlot(context->socket);
    }
    return received;
}

void KelMiniSSvrImpl::Listen()
{
    Listener& listener = *listener_;
    SOAP_SOCKET bound = SOAP_INVALID_SOCKET;
    {
        const std::lock_guard lock(listener.mutex);
        if (!listener.stopping)
            bound = bind(listener.bindAddress.c_str(), listener.port, listener.backlog);
    }
    if (!soap_valid_socket(bound)) {
        if (!listener.stopping) {
            listener.SetErrorText(Utf8ToUtf16(ContextErrorText(this)));
            Log(VyLogLevel::kError, "local listener not started: " + SoapFaultLine(this));
        }
        listener.ready.release();
        return;
    }
    listener.boundPort = PortOfSocket(bound);
    listener.started = true;
    listener.ready.release();
    AcceptConnections();
}

void KelMiniSSvrImpl::AcceptConnections()
{
    Listener& listener = *listener_;
    int failures = 0;
    auto pause = std::chrono::milliseconds(kFirstAcceptPause);
    auto lastFullLine = std::chrono::steady_clock::time_point{};
    while (!listener.stopping) {
        const std::uint64_t changes = listener.SlotChanges();
        // Threads that have ended are reaped; one still on its way out is left for a later round,
        // so that no connection waits while the loop would wait for it.
        listener.connections.remove_if([](const std::unique_ptr<MiniSoapThread>& connection) {
            return connection->IsFinished() && connection->TryJoin();
        });
        // The loop waits for the next connection in accept, whether or not a slot is free, and
        // holds it until one is: a connection that comes while every slot is taken is the moment
        // to look for connections whose peers have hung up. Further connections wait in the
        // backlog.
        if (!soap_valid_socket(socket)) {
            if (!soap_valid_socket(accept())) {
                if (listener.stopping)
                    break;
                if (errnum == 0) {
                    Log(VyLogLevel::kError, "Server Time Out");
                    continue;
                }
                // A failure that lasts (descriptors exhausted, say) is logged until it is reported,
                // then only its end; the loop keeps accepting, at most one try a second.
                ++failures;
                if (failures <= kAcceptFailuresInARow)
                    Log(VyLogLevel::kWarn,
                        fmt::format("local listener: accept failed ({} in a row): {}", failures, SoapFaultLine(this)));
                if (failures == kAcceptFailuresInARow) {
                    const std::string reason = fmt::format("accepting connections failed {} times in a row: {}",
                                                           failures, ContextErrorText(this));
                    Log(VyLogLevel::kError, "local listener: " + reason + "; it goes on trying");
                    ZelErrorReporter::Get().ShowSoapFault(
                        this, Utf8ToUtf16("The local listener cannot accept connections: " + reason + "."));
                    listener.SetErrorText(Utf8ToUtf16("the local listener cannot accept connections: " + reason));
                }
                listener.Pause(pause);
                pause = std::min(pause * 2, std::chrono::milliseconds(kLongestAcceptPause));
                continue;
            }
            if (failures >= kAcceptFailuresInARow) {
                Log(VyLogLevel::kInfo, fmt::format("local listener: accepting connections again after {} failures in a row",
                                                   failures));
                listener.SetErrorText({});
            }
            failures = 0;
            pause = kFirstAcceptPause;
        }
        // Every slot taken: the connection waits until one is free. A slot is free as soon as its
        // connection's last answer goes out, its peer has hung up between requests, or it is
        // closed; the threads of such connections that are still ending are bounded too.
        const std::size_t open = listener.SlotsTaken();
        const bool threadsFull =
            static_cast<int>(listener.connections.size()) >= kThreadsPerSlot * listener.maxConnections;
        if (!threadsFull && static_cast<int>(open) >= listener.maxConnections &&
            listener.ReleaseHungUpConnections() > 0)
            continue;
        if (static_cast<int>(open) >= listener.maxConnections || threadsFull) {
            const auto now = std::chrono::steady_clock::now();
            if (now - lastFullLine >= kFullLogInterval) {
                lastFullLine = now;
                Log(VyLogLevel::kWarn, fmt::format("local listener: {} connections open, new ones wait", open));
            }
            listener.WaitForFreePlace(changes, kSlotPoll);
            continue;
        }
        ServeConnection();
    }
    // A connection held for a slot when the loop ends is closed unserved.
    if (soap_valid_socket(socket)) {
        ::close(socket);
        socket = SOAP_INVALID_SOCKET;
    }
}

void KelMiniSSvrImpl::ServeConnection()
{
    Listener& listener = *listener_;
    const SOAP_SOCKET accepted = socket;
    // Connections of other users of this computer hold a share of the places at most; the
    // user's own programs may take them all.
    const std::optional<uid_t> owner = listener.owners.OwnerOf(accepted);
    const bool own = owner && *owner == ::geteuid();
    const std::string peerName = owner ? "user " + std::to_string(*owner) : PeerAddressText(*this);
    if (!own && listener.IsOverItsShare(peerName)) {
        socket = SOAP_INVALID_SOCKET;
        ::close(accepted);
        const auto now = std::chrono::steady_clock::now();
        if (now - listener.lastShareLine >= kFullLogInterval) {
            listener.lastShareLine = now;
            Log(VyLogLevel::kWarn,
                fmt::format("local listener: {} holds its share of the connections; a further one is closed", peerName));
        }
        return;
    }
    std::unique_ptr<KelMiniSSvrService> connection;
    std::shared_ptr<std::atomic<int>> phase;
    try {
        phase = std::make_shared<std::atomic<int>>(kWaitingForRequest);
        connection.reset(copy());
        static_cast<KelMiniSSvrImpl&>(*connection).phase_ = phase;
    } catch (const std::bad_alloc&) {
    }
    // From here on the connection is the copy's.
    socket = SOAP_INVALID_SOCKET;
    if (!connection) {
        Log(VyLogLevel::kError, "local listener: no memory for a connection, closing it");
        ::close(accepted);
        return;
    }
    if (!listener.AddConnection(accepted, ConnectionSlot{peerName, own, false, std::move(phase)}))
        return;
    auto thread = std::make_unique<MiniSoapThread>(std::move(connection), listener.stopSource.get_token(),
                                                   [&listener] { listener.ConnectionFinished(); });
    if (thread->Start())
        listener.connections.push_back(std::move(thread));
}
