/*
 * Finds the user id that owns the other end of a TCP connection made over loopback, by asking the
 * kernel through a sock_diag netlink socket. OwnerOf reads both addresses of the accepted socket,
 * sends one exact-match question and waits briefly for the answer with the same sequence number.
 * The netlink socket and the sequence counter outlive the call and are used without a lock here.
 * Every failure on the way gives nullopt, so a caller cannot tell a timeout from a peer that is
 * not local.
 */
#include "session/ZelLoopbackPeerOwner.h"

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace
{

// How long the kernel's answer may take.
constexpr suseconds_t kAnswerMicroseconds = 20000;

bool IsLoopback(const sockaddr_storage& address)
{
    if (address.ss_family == AF_INET)
        return (ntohl(reinterpret_cast<const sockaddr_in&>(address).sin_addr.s_addr) >> 24) == 127;
    if (address.ss_family != AF_INET6)
        return false;
    const in6_addr& v6 = reinterpret_cast<const sockaddr_in6&>(address).sin6_addr;
    return IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
}

// An address and port as the kernel's socket identity holds them (network order).
void PutAddress(const sockaddr_storage& address, __be16& port, __be32 (&words)[4])
{
    // IPv4 fills only the first word; the other three keep the zeros the question was initialised
    // with.
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        port = v4.sin_port;
        words[0] = v4.sin_addr.s_addr;
        return;
    }
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    port = v6.sin6_port;
    std::memcpy(words, &v6.sin6_addr, sizeof words);
}

} // namespace

ZelLoopbackPeerOwner::~ZelLoopbackPeerOwner()
{
    if (netlink_ >= 0)
        ::close(netlink_);
}

std::optional<uid_t> ZelLoopbackPeerOwner::OwnerOf(int acceptedSocket)
{
    sockaddr_storage local{};
    sockaddr_storage peer{};
    socklen_t localLength = sizeof local;
    socklen_t peerLength = sizeof peer;
    if (::getsockname(acceptedSocket, reinterpret_cast<sockaddr*>(&local), &localLength) != 0 ||
        ::getpeername(acceptedSocket, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0 ||
        local.ss_family != peer.ss_family || !IsLoopback(peer))
        return std::nullopt;
    // Opened at the first question and kept for later ones. A failed open leaves the value
    // negative, so the next call tries again.
    if (netlink_ < 0) {
        netlink_ = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
        if (netlink_ < 0)
            return std::nullopt;
        const timeval wait{0, kAnswerMicroseconds};
        ::setsockopt(netlink_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    }

    // The peer's own socket: its source is the peer's address, its destination ours.
    struct
    {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } question{};
    question.header.nlmsg_len = sizeof question;
    question.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    question.header.nlmsg_flags = NLM_F_REQUEST;
    question.header.nlmsg_seq = ++sequence_;
    question.request.sdiag_family = static_cast<__u8>(peer.ss_family);
    question.request.sdiag_protocol = IPPROTO_TCP;
    question.request.idiag_states = ~0u;
    // Say the server listens on port 8080 and the client uses 50000: the source port is then 50000
    // and the destination 8080. The other way round the question would match our own accepted
    // socket and return our own user.
    PutAddress(peer, question.request.id.idiag_sport, question.request.id.idiag_src);
    PutAddress(local, question.request.id.idiag_dport, question.request.id.idiag_dst);
    // The peer's cookie is not known, and this value tells the kernel not to compare it.
    question.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    question.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(netlink_, &question, sizeof question, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) < 0)
        return std::nullopt;

    // Aligned because the bytes are read in place as nlmsghdr.
    alignas(nlmsghdr) char answer[1024];
    for (;;) {
        const ssize_t received = ::recv(netlink_, answer, sizeof answer, 0);
        if (received < 0 && errno == EINTR)
            continue;
        // A timeout ends up here too, as recv then returns -1 with an errno other than EINTR.
        if (received <= 0)
            return std::nullopt;
        int length = static_cast<int>(received);
        for (auto* message = reinterpret_cast<nlmsghdr*>(answer); NLMSG_OK(message, length);
             message = NLMSG_NEXT(message, length)) {
            // An answer to an earlier question that came too late is passed over.
            if (message->nlmsg_seq != question.header.nlmsg_seq)
                continue;
            // The kernel reports a socket it did not find as an error message of another type. The
            // length is checked before the user id is read from the payload.
            if (message->nlmsg_type != SOCK_DIAG_BY_FAMILY ||
                message->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg)))
                return std::nullopt;
            return static_cast<uid_t>(static_cast<const inet_diag_msg*>(NLMSG_DATA(message))->idiag_uid);
        }
    }
}
