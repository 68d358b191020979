#include "testing/SimLocalClientService.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "testing/detail/SimLocalClientConnection.h"

namespace {

constexpr int kAcceptPollMs = 100;

std::string SystemError(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

} // namespace

SimLocalClientService::SimLocalClientService() : service_(std::make_unique<SimLocalClientConnection>(*this)) {}

SimLocalClientService::~SimLocalClientService()
{
    Stop();
}

bool SimLocalClientService::Fail(const std::string& text)
{
    errorText_ = text;
    if (listenSocket_ >= 0) {
        ::close(listenSocket_);
        listenSocket_ = -1;
    }
    return false;
}

bool SimLocalClientService::Start(bool listen)
{
    if (listenSocket_ >= 0)
        return Fail("the service is already started");
    stopping_ = false;
    listenSocket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenSocket_ < 0)
        return Fail(SystemError("socket"));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(listenSocket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return Fail(SystemError("bind 127.0.0.1"));
    socklen_t length = sizeof address;
    if (::getsockname(listenSocket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return Fail(SystemError("getsockname"));
    port_ = ntohs(address.sin_port);
    if (!listen)
        return true;
    if (::listen(listenSocket_, 16) != 0)
        return Fail(SystemError("listen"));
    acceptThread_ = std::thread([this] { AcceptLoop(); });
    return true;
}

void SimLocalClientService::Stop()
{
    {
        // Under the mutex, so that a held connection cannot check the flag and then miss the wake-up.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (acceptThread_.joinable())
        acceptThread_.join();
    if (listenSocket_ >= 0) {
        ::close(listenSocket_);
        listenSocket_ = -1;
    }
    threads_.ShutDownAndJoin();
}

std::string SimLocalClientService::Endpoint() const
{
    return "http://127.0.0.1:" + std::to_string(port_);
}

void SimLocalClientService::SetMode(Mode mode)
{
    std::lock_guard<std::mutex> lock(mutex_);
    mode_ = mode;
}

void SimLocalClientService::SetAnswer(SimSessionData answer)
{
    std::lock_guard<std::mutex> lock(mutex_);
    answer_ = std::move(answer);
}

std::vector<SimLocalClientCall> SimLocalClientService::Calls() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

int SimLocalClientService::Connections() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return connections_;
}

bool SimLocalClientService::WaitForCalls(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return calls_.size() >= count; });
}

SimLocalClientService::Mode SimLocalClientService::Record(int connection)
{
    Mode mode;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back({connection, std::chrono::system_clock::now()});
        mode = mode_;
    }
    changed_.notify_all();
    return mode;
}

SimSessionData SimLocalClientService::Answer() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return answer_;
}

void SimLocalClientService::Hold()
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return stopping_.load(); });
}

void SimLocalClientService::AcceptLoop()
{
    while (!stopping_) {
        pollfd poller{listenSocket_, POLLIN, 0};
        if (::poll(&poller, 1, kAcceptPollMs) <= 0)
            continue;
        const int socket = ::accept4(listenSocket_, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0)
            continue;
        auto* connection = static_cast<SimLocalClientConnection*>(service_->copy());
        connection->socket = socket;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            connection->connectionNumber = ++connections_;
        }
        threads_.Start(socket, [connection] {
            (void)connection->serve();
            if (soap_valid_socket(connection->socket))
                (void)connection->soap_force_close_socket();
            delete connection;
        });
    }
}
