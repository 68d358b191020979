#pragma once
// Which user of this computer a loopback connection comes from.

#include <sys/types.h>

#include <optional>

/**
    Tells the user whose program holds the other end of an accepted loopback TCP connection, by
    asking the kernel for that socket (sock_diag over netlink, which any user may ask). Nothing when
    the connection is not over loopback, the kernel does not answer within a few milliseconds, or
    it cannot be asked. Keeps one netlink socket from the first question on. One thread at a time;
    not copyable.
*/
class ZelLoopbackPeerOwner
{
public:
    ZelLoopbackPeerOwner() = default;
    ~ZelLoopbackPeerOwner();

    ZelLoopbackPeerOwner(const ZelLoopbackPeerOwner&) = delete;
    ZelLoopbackPeerOwner& operator=(const ZelLoopbackPeerOwner&) = delete;

    std::optional<uid_t> OwnerOf(int acceptedSocket);

private:
    int netlink_ = -1;
    unsigned sequence_ = 0;
};
