/*
 * Opens a TCP socket in two steps, Bind and then Listen, and runs a thread that passes accepted
 * descriptors to the caller's handler. A failed system call in either step goes through Fail,
 * which keeps the text and closes the socket, so Bind can be tried again. The accept thread shares
 * the socket and the closing flag with the controlling thread, and Close joins it before releasing
 * the descriptor.
 */
#include "testing/SimListenSocket.h"

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

constexpr int kAcceptPollMs = 100;

std::string SystemError(const std::string& what)
{
    // Reads errno, so it must run before any cleanup; as an argument of Fail it is evaluated
    // before Close.
    return what + ": " + std::strerror(errno);
}

int BoundPort(int socket)
{
    // Large enough for either address family; the port comes back in network byte order, and 0
    // means failure.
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

} // namespace

SimListenSocket::~SimListenSocket()
{
    Close();
}

bool SimListenSocket::Fail(const std::string& text)
{
    errorText_ = text;
    Close();
    return false;
}

bool SimListenSocket::Bind(const std::string& address, int port)
{
    if (socket_ >= 0) {
        errorText_ = "already started";
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // AI_NUMERICHOST rules out a name lookup, so a host name fails here instead of waiting on DNS.
    hints.ai_flags = AI_NUMERICHOST | AI_PASSIVE;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (const int error = ::getaddrinfo(address.c_str(), service.c_str(), &hints, &found); error != 0)
        return Fail("cannot resolve " + address + ": " + ::gai_strerror(error));
    socket_ = ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol);
    if (socket_ < 0) {
        ::freeaddrinfo(found);
        return Fail(SystemError("socket"));
    }
    const int on = 1;
    (void)::setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const int bound = ::bind(socket_, found->ai_addr, found->ai_addrlen);
    ::freeaddrinfo(found);
    if (bound != 0)
        return Fail(SystemError("bind " + address + ":" + service));
    // With port 0 the kernel chooses at bind time, so the real number has to be read back.
    port_ = BoundPort(socket_);
    if (port_ == 0)
        return Fail(SystemError("getsockname"));
    return true;
}

bool SimListenSocket::Listen(int backlog, AcceptHandler onAccept)
{
    if (socket_ < 0) {
        errorText_ = "not started";
        return false;
    }
    if (IsListening())
        return true;
    if (::listen(socket_, backlog) != 0)
        return Fail(SystemError("listen"));
    onAccept_ = std::move(onAccept);
    // An earlier Close or failed Bind left this true; it must be cleared before the thread starts,
    // or the loop would end at once.
    closing_ = false;
    acceptThread_ = std::thread([this] { AcceptLoop(); });
    return true;
}

void SimListenSocket::Close()
{
    closing_ = true;
    // Joining first means the thread cannot poll or accept on a descriptor number that has been
    // closed and perhaps reused.
    if (acceptThread_.joinable())
        acceptThread_.join();
    if (socket_ >= 0) {
        ::close(socket_);
        socket_ = -1;
    }
}

void SimListenSocket::AcceptLoop()
{
    while (!closing_) {
        pollfd poller{socket_, POLLIN, 0};
        // A time-out and an error both lead back to the flag check, so Close waits about 100 ms at
        // most unless a handler is running.
        if (::poll(&poller, 1, kAcceptPollMs) <= 0)
            continue;
        const int socket = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket >= 0)
            onAccept_(socket);
    }
}
