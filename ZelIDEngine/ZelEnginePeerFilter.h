#pragma once
// Which peers may talk to the engine's listener.

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct sockaddr;

/**
    Lets a connection through to the engine when its peer is a loopback address (127.0.0.0/8, ::1,
    or IPv4-mapped loopback), one of the addresses the content server's host resolves to, or one of
    the addresses of the further allowed peers (ZelENGINE.AllowedPeers: addresses or host names).
    An IPv4-mapped IPv6 peer counts as its IPv4 address.

    The names are resolved by `Resolve`, at start and again at each registration; a name that does
    not resolve keeps the addresses found for it before (with a WARN line), so a passing name
    service failure does not lock the server out. Any thread; Resolve and Allows may run at once.
    Not copyable.
*/
class ZelEnginePeerFilter
{
public:
    /// Finds the addresses of a name (numeric texts as FormatAddress writes them); nothing, with
    /// the reason in `why`, when the name does not resolve.
    using Resolver = std::function<std::optional<std::set<std::string>>(const std::string& name, std::string& why)>;

    /// A filter for the server host `serverHost` (UTF-8 name or numeric address; empty: loopback
    /// only) and the further allowed peers, whose names `resolver` resolves (the system's name
    /// service when empty). Nothing is resolved yet.
    explicit ZelEnginePeerFilter(std::string serverHost, std::vector<std::string> allowedPeers = {},
                                 Resolver resolver = {});

    ZelEnginePeerFilter(const ZelEnginePeerFilter&) = delete;
    ZelEnginePeerFilter& operator=(const ZelEnginePeerFilter&) = delete;

    /// Resolves the server host and the allowed peers again; false when one of them does not
    /// resolve (its old addresses stay).
    bool Resolve();
    /// Whether the peer may be served. A family other than IPv4 and IPv6 is refused.
    bool Allows(const sockaddr& peer) const;
    /// Whether the peer is one of the addresses the content server's host resolved to (false
    /// before it resolved); without a server host, whether it is a loopback address.
    bool IsServer(const sockaddr& peer) const;

    static bool IsLoopback(const sockaddr& peer);
    /// The peer's numeric address ("127.0.0.1", "::1"; an IPv4-mapped address as IPv4); "unknown"
    /// for another family.
    static std::string FormatAddress(const sockaddr& peer);
    /// The names of a comma-separated list, blanks around them removed, empty ones dropped.
    static std::vector<std::string> SplitList(const std::string& list);
    /// The system's name service as a Resolver (getaddrinfo; IPv4 and IPv6 addresses).
    static std::optional<std::set<std::string>> ResolveWithNameService(const std::string& name, std::string& why);

private:
    /// The server host (empty: none).
    const std::string serverHost_;
    /// The server host first, then the allowed peers.
    const std::vector<std::string> names_;
    const Resolver resolver_;
    mutable std::mutex mutex_;
    /// The addresses found for each name.
    std::map<std::string, std::set<std::string>> addresses_;
};
