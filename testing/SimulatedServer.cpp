#include "testing/SimulatedServer.h"

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "testing/detail/SimService.h"

namespace {

constexpr int kAcceptPollMs = 100;
constexpr int kHandshakePeekMs = 5000;
constexpr unsigned char kTlsHandshakeRecord = 0x16;

std::string SystemError(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

int BoundPort(int socket)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 0;
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    return 0;
}

// The first byte a client sent, without taking it; -1 when none came in time.
int PeekFirstByte(int socket)
{
    pollfd poller{socket, POLLIN, 0};
    if (::poll(&poller, 1, kHandshakePeekMs) <= 0)
        return -1;
    unsigned char byte = 0;
    return ::recv(socket, &byte, 1, MSG_PEEK) == 1 ? byte : -1;
}

} // namespace

SimulatedServer::SimulatedServer() : service_(std::make_unique<SimService>(*this)) {}

SimulatedServer::~SimulatedServer()
{
    Stop();
}

bool SimulatedServer::Fail(const std::string& text)
{
    errorText_ = text;
    if (listenSocket_ >= 0) {
        ::close(listenSocket_);
        listenSocket_ = -1;
    }
    return false;
}

bool SimulatedServer::Start(const SimServerOptions& options)
{
    if (listenSocket_ >= 0)
        return Fail("the server is already started");
    stopping_ = false;
    if (!options.tlsKeyFile.empty()) {
        if (soap_ssl_server_context(service_.get(), SOAP_SSL_NO_AUTHENTICATION, options.tlsKeyFile.c_str(), nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr) != SOAP_OK) {
            char text[1024] = {};
            service_->soap_sprint_fault(text, sizeof text);
            return Fail(std::string("TLS set-up failed: ") + text);
        }
        tls_ = true;
        service_->tls = true;
    }

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_PASSIVE;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(options.port);
    if (const int error = ::getaddrinfo(options.bindAddress.c_str(), port.c_str(), &hints, &found); error != 0)
        return Fail("cannot resolve " + options.bindAddress + ": " + ::gai_strerror(error));
    listenSocket_ = ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol);
    if (listenSocket_ < 0) {
        ::freeaddrinfo(found);
        return Fail(SystemError("socket"));
    }
    const int on = 1;
    (void)::setsockopt(listenSocket_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const int bound = ::bind(listenSocket_, found->ai_addr, found->ai_addrlen);
    ::freeaddrinfo(found);
    if (bound != 0)
        return Fail(SystemError("bind " + options.bindAddress + ":" + port));
    port_ = BoundPort(listenSocket_);
    if (port_ == 0)
        return Fail(SystemError("getsockname"));
    return !options.listen || Listen();
}

bool SimulatedServer::Listen()
{
    if (listenSocket_ < 0)
        return Fail("the server is not started");
    if (listening_)
        return true;
    if (::listen(listenSocket_, 64) != 0)
        return Fail(SystemError("listen"));
    listening_ = true;
    acceptThread_ = std::thread([this] { AcceptLoop(); });
    return true;
}

void SimulatedServer::Stop()
{
    {
        // Under the sleepers' mutex, so that none checks the flag and then misses the wake-up.
        std::lock_guard<std::mutex> lock(sleepMutex_);
        stopping_ = true;
    }
    sleepWake_.notify_all();
    if (acceptThread_.joinable())
        acceptThread_.join();
    if (listenSocket_ >= 0) {
        ::close(listenSocket_);
        listenSocket_ = -1;
    }
    listening_ = false;
    std::vector<std::unique_ptr<Connection>> connections;
    {
        std::lock_guard<std::mutex> lock(connectionsMutex_);
        for (int socket : openSockets_)
            ::shutdown(socket, SHUT_RDWR);
        connections.swap(connections_);
    }
    for (const std::unique_ptr<Connection>& connection : connections)
        connection->thread.join();
}

std::string SimulatedServer::Endpoint(const std::string& host) const
{
    return std::string(tls_ ? "https://" : "http://") + host + ":" + std::to_string(port_);
}

void SimulatedServer::SetScript(int commandType, Script script)
{
    std::lock_guard<std::mutex> lock(scriptMutex_);
    scripts_[commandType] = std::move(script);
}

void SimulatedServer::SetAnswer(int commandType, SimAnswer answer)
{
    SetScript(commandType, [answer = std::move(answer)](const SimRequest&) { return answer; });
}

void SimulatedServer::SetDefaultAnswer(SimAnswer answer)
{
    std::lock_guard<std::mutex> lock(scriptMutex_);
    defaultAnswer_ = std::move(answer);
}

void SimulatedServer::SetTestConnectionAnswer(std::optional<SimAnswer> answer)
{
    std::lock_guard<std::mutex> lock(scriptMutex_);
    testConnectionAnswer_ = std::move(answer);
}

SimAnswer SimulatedServer::AnswerFor(const SimRequest& request)
{
    Script script;
    {
        std::lock_guard<std::mutex> lock(scriptMutex_);
        const auto found = scripts_.find(request.commandType);
        if (found == scripts_.end())
            return defaultAnswer_;
        script = found->second;
    }
    return script(request);
}

std::optional<SimAnswer> SimulatedServer::TestConnectionAnswer()
{
    std::lock_guard<std::mutex> lock(scriptMutex_);
    return testConnectionAnswer_;
}

void SimulatedServer::SleepFor(std::chrono::milliseconds delay)
{
    if (delay.count() <= 0)
        return;
    std::unique_lock<std::mutex> lock(sleepMutex_);
    sleepWake_.wait_for(lock, delay, [this] { return stopping_.load(); });
}

void SimulatedServer::AcceptLoop()
{
    while (!stopping_) {
        pollfd poller{listenSocket_, POLLIN, 0};
        if (::poll(&poller, 1, kAcceptPollMs) <= 0)
            continue;
        const int socket = ::accept4(listenSocket_, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0)
            continue;
        journal_.NoteConnection();
        auto* connection = static_cast<SimService*>(service_->copy());
        connection->socket = socket;
        std::lock_guard<std::mutex> lock(connectionsMutex_);
        connection->connectionNumber = ++connectionCount_;
        openSockets_.insert(socket);
        auto entry = std::make_unique<Connection>();
        Connection* raw = entry.get();
        entry->thread = std::thread([this, connection, socket, raw] {
            Serve(connection, socket);
            raw->done = true;
        });
        connections_.push_back(std::move(entry));
        ReapFinished();
    }
}

void SimulatedServer::ForgetSocket(int socket)
{
    std::lock_guard<std::mutex> lock(connectionsMutex_);
    openSockets_.erase(socket);
}

void SimulatedServer::ReapFinished()
{
    for (auto it = connections_.begin(); it != connections_.end();) {
        if (!(*it)->done) {
            ++it;
            continue;
        }
        (*it)->thread.join();
        it = connections_.erase(it);
    }
}

void SimulatedServer::Serve(SimService* connection, int socket)
{
    bool served = true;
    if (tls_) {
        const int first = PeekFirstByte(socket);
        if (first >= 0 && first != kTlsHandshakeRecord)
            journal_.NoteClearText();
        if (connection->ssl_accept() != SOAP_OK) {
            journal_.NoteHandshakeFailure();
            served = false;
        }
    }
    if (served)
        (void)connection->serve();
    if (soap_valid_socket(connection->socket))
        (void)connection->soap_force_close_socket();
    delete connection;
}
