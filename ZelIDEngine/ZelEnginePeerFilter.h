#pragma once
// Which peers may talk to the engine's listener.

#include <mutex>
#include <set>
#include <string>

struct sockaddr;

/**
    Lets a connection through to the engine when its peer is a loopback address (127.0.0.0/8, ::1,
    or IPv4-mapped loopback) or one of the addresses the content server's host resolves to. An
    IPv4-mapped IPv6 peer counts as its IPv4 address.

    The server's addresses are resolved by `Resolve`, at start and again at each registration; a
    resolution that fails keeps the addresses found before (with a WARN line), so a passing name
    service failure does not lock the server out. Any thread; Resolve and Allows may run at once.
    Not copyable.
*/
class ZelEnginePeerFilter
{
public:
    /// A filter for the server host `serverHost` (UTF-8 name or numeric address; empty: loopback
    /// only). Nothing is resolved yet.
    explicit ZelEnginePeerFilter(std::string serverHost);

    ZelEnginePeerFilter(const ZelEnginePeerFilter&) = delete;
    ZelEnginePeerFilter& operator=(const ZelEnginePeerFilter&) = delete;

    /// Resolves the server host again; false when it does not resolve (the old addresses stay).
    bool Resolve();
    /// Whether the peer may be served. A family other than IPv4 and IPv6 is refused.
    bool Allows(const sockaddr& peer) const;

    static bool IsLoopback(const sockaddr& peer);
    /// The peer's numeric address ("127.0.0.1", "::1"; an IPv4-mapped address as IPv4); "unknown"
    /// for another family.
    static std::string FormatAddress(const sockaddr& peer);

private:
    const std::string serverHost_;
    mutable std::mutex mutex_;
    std::set<std::string> serverAddresses_;
};
