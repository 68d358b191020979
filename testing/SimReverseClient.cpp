#include "testing/SimReverseClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// The peer's address as an endpoint; the request line and Host header are built from it.
std::string PeerEndpoint(SOAP_SOCKET socket, bool tls)
{
    const std::string scheme = tls ? "https://" : "http://";
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return scheme + "127.0.0.1";
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
        ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
        return scheme + "[" + text + "]:" + std::to_string(ntohs(v6->sin6_port));
    }
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
    ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
    return scheme + text + ":" + std::to_string(ntohs(v4->sin_port));
}

} // namespace

SimReverseClient::SimReverseClient(struct soap& proxy, const struct soap& accepted, SOAP_SOCKET socket)
    : proxy_(proxy),
      socket_(socket),
      ssl_(accepted.ssl),
      bio_(accepted.bio),
      endpoint_(PeerEndpoint(socket, accepted.ssl != nullptr))
{
    proxy_.user = this;
    proxy_.fopen = &Open;
    proxy_.fclose = &Close;
    proxy_.recv_timeout = accepted.recv_timeout;
    proxy_.send_timeout = accepted.send_timeout;
    proxy_.socket_flags = MSG_NOSIGNAL;
    soap_set_imode(&proxy_, SOAP_IO_KEEPALIVE);
    soap_set_omode(&proxy_, SOAP_IO_KEEPALIVE);
}

SimReverseClient::~SimReverseClient()
{
    proxy_.socket = SOAP_INVALID_SOCKET;
    proxy_.ssl = nullptr;
    proxy_.bio = nullptr;
    proxy_.keep_alive = 0;
    // The callbacks stay, so that the proxy never closes the socket; they find no object now.
    proxy_.user = nullptr;
}

SOAP_SOCKET SimReverseClient::Open(struct soap* context, const char*, const char*, int)
{
    auto* self = static_cast<SimReverseClient*>(context->user);
    if (self == nullptr || !self->open_) {
        soap_set_receiver_error(context, "reverse channel", "the accepted connection has ended", SOAP_TCP_ERROR);
        return SOAP_INVALID_SOCKET;
    }
    self->handedOut_ = true;
    // The runtime has just forgotten any session of the proxy (its close before connecting).
    context->ssl = self->ssl_;
    context->bio = self->bio_;
    return self->socket_;
}

int SimReverseClient::Close(struct soap* context)
{
    auto* self = static_cast<SimReverseClient*>(context->user);
    // The socket and its TLS session belong to the serving side: only forget them here (also
    // when the proxy is destroyed after this object).
    if (self != nullptr && self->handedOut_)
        self->open_ = false;
    context->socket = SOAP_INVALID_SOCKET;
    context->ssl = nullptr;
    context->bio = nullptr;
    return SOAP_OK;
}

SimReverseClient::Result SimReverseClient::Finish(int result, std::chrono::milliseconds closeWait)
{
    Result outcome;
    outcome.error = result;
    if (result != SOAP_OK && proxy_.fault != nullptr) {
        const char* reason = ::soap_fault_string(&proxy_);
        outcome.faultText = reason != nullptr ? reason : "";
        outcome.faultCode = FaultCodeFromText(outcome.faultText);
    }
    if (!open_ || proxy_.keep_alive == 0 || result != SOAP_OK) {
        open_ = false;
        outcome.peerClosed = WaitForPeerClose(closeWait);
    } else {
        outcome.peerClosed = WaitForPeerClose(std::chrono::milliseconds(0));
        if (outcome.peerClosed)
            open_ = false;
    }
    return outcome;
}

bool SimReverseClient::WaitForPeerClose(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd poller{socket_, POLLIN | POLLRDHUP, 0};
        const int ready = ::poll(&poller, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return true;
        if (ready == 0)
            return false;
        if ((poller.revents & (POLLERR | POLLHUP | POLLRDHUP | POLLNVAL)) != 0)
            return true;
        char byte = 0;
        const ssize_t peeked = ::recv(socket_, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        if (peeked <= 0 && !(peeked < 0 && (errno == EAGAIN || errno == EINTR)))
            return true;
        // Unasked data is not a close; it stays for whoever reads next.
        if (left.count() <= 0)
            return false;
        const auto pause = std::chrono::milliseconds(10) < left ? std::chrono::milliseconds(10) : left;
        ::poll(nullptr, 0, static_cast<int>(pause.count()));
    }
}

int SimReverseClient::FaultCodeFromText(const std::string& text)
{
    // A handler that returns SOAP_FAULT without filling a fault makes the runtime send one with an
    // empty reason.
    if (text.empty())
        return SOAP_FAULT;
    static constexpr char kErrorPrefix[] = "Error ";
    if (text.rfind(kErrorPrefix, 0) == 0) {
        const char* digits = text.c_str() + sizeof kErrorPrefix - 1;
        char* end = nullptr;
        const long code = std::strtol(digits, &end, 10);
        if (end != digits && code > 0 && code < 1000)
            return static_cast<int>(code);
        return 0;
    }
    if (text.find("not implemented") != std::string::npos)
        return SOAP_NO_METHOD;
    return 0;
}
