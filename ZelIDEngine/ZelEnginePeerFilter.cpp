/*
 * Decides by address whether a peer may be served, comparing numeric texts. Resolve turns the
 * configured names into sets of such texts, and Allows and IsServer write the peer through the
 * same FormatAddress, so a plain string lookup is enough. The address map is the only state that
 * changes after construction, and the mutex guards it. Until a name has resolved once, it matches
 * no peer, while the loopback pass in Allows needs no resolving.
 */
#include "ZelIDEngine/ZelEnginePeerFilter.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include <fmt/format.h>

#include "common/VyLogger.h"

namespace
{


// The IPv4 address inside an IPv4-mapped IPv6 address.
in_addr MappedIPv4(const in6_addr& address)
{
    in_addr v4{};
    std::memcpy(&v4, address.s6_addr + 12, sizeof v4);
    return v4;
}

std::string FormatIPv4(const in_addr& address)
{
    char text[INET_ADDRSTRLEN] = {};
    return inet_ntop(AF_INET, &address, text, sizeof text) != nullptr ? std::string(text) : std::string("unknown");
}

std::string FormatIPv6(const in6_addr& address)
{
    char text[INET6_ADDRSTRLEN] = {};
    return inet_ntop(AF_INET6, &address, text, sizeof text) != nullptr ? std::string(text) : std::string("unknown");
}

} // namespace

ZelEnginePeerFilter::ZelEnginePeerFilter(std::string serverHost, std::vector<std::string> allowedPeers,
                                         Resolver resolver)
    : serverHost_(serverHost), names_([&] {
          // serverHost_ is declared before names_, so it already holds its copy when the parameter
          // is moved from here.
          std::vector<std::string> names;
          if (!serverHost.empty())
              names.push_back(std::move(serverHost));
          for (std::string& peer : allowedPeers) {
              if (!peer.empty())
                  names.push_back(std::move(peer));
          }
          return names;
      }()),
      resolver_(resolver ? std::move(resolver) : Resolver(&ZelEnginePeerFilter::ResolveWithNameService))
{
}

bool ZelEnginePeerFilter::Resolve()
{
    bool resolved = true;
    for (const std::string& name : names_) {
        std::string why;
        // The lookup runs without the lock because a name service can block; Allows and IsServer
        // wait at most for one name's set to be replaced.
        std::optional<std::set<std::string>> addresses = resolver_(name, why);
        if (!addresses) {
            VyLogger::GetInstance().Log(VyLogLevel::kWarn,
                                        fmt::format("engine: the peer host \"{}\" does not resolve: {}", name, why));
            resolved = false;
            continue;
        }
        const std::lock_guard lock(mutex_);
        addresses_[name] = std::move(*addresses);
    }
    return resolved;
}

std::optional<std::set<std::string>> ZelEnginePeerFilter::ResolveWithNameService(const std::string& name,
                                                                                 std::string& why)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Naming one socket type keeps getaddrinfo from listing the same address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int failure = getaddrinfo(name.c_str(), nullptr, &hints, &found);
    if (failure != 0) {
        why = gai_strerror(failure);
        return std::nullopt;
    }
    std::set<std::string> addresses;
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        if (entry->ai_addr != nullptr && (entry->ai_family == AF_INET || entry->ai_family == AF_INET6))
            addresses.insert(FormatAddress(*entry->ai_addr));
    }
    freeaddrinfo(found);
    return addresses;
}

bool ZelEnginePeerFilter::Allows(const sockaddr& peer) const
{
    if (peer.sa_family != AF_INET && peer.sa_family != AF_INET6)
        return false;
    if (IsLoopback(peer))
        return true;
    const std::string address = FormatAddress(peer);
    const std::lock_guard lock(mutex_);
    for (const auto& [name, addresses] : addresses_) {
        if (addresses.count(address) != 0)
            return true;
    }
    return false;
}

bool ZelEnginePeerFilter::IsServer(const sockaddr& peer) const
{
    if (peer.sa_family != AF_INET && peer.sa_family != AF_INET6)
        return false;
    if (serverHost_.empty())
        return IsLoopback(peer);
    const std::string address = FormatAddress(peer);
    const std::lock_guard lock(mutex_);
    const auto found = addresses_.find(serverHost_);
    return found != addresses_.end() && found->second.count(address) != 0;
}

std::vector<std::string> ZelEnginePeerFilter::SplitList(const std::string& list)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= list.size()) {
        // Clamping npos to the size makes the last name end at the end of the text and lets the
        // loop finish, as npos + 1 would wrap to 0. For "a, ,b" the starts are 0, 2 and 4, the
        // blank middle part is dropped, and start 6 exceeds size 5, leaving "a" and "b".
        const std::size_t comma = std::min(list.find(',', start), list.size());
        std::string name = list.substr(start, comma - start);
        const std::size_t first = name.find_first_not_of(" \t");
        const std::size_t last = name.find_last_not_of(" \t");
        if (first != std::string::npos)
            names.push_back(name.substr(first, last - first + 1));
        start = comma + 1;
    }
    return names;
}

bool ZelEnginePeerFilter::IsLoopback(const sockaddr& peer)
{
    if (peer.sa_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(peer);
        return (ntohl(v4.sin_addr.s_addr) >> 24) == 127;
    }
    if (peer.sa_family != AF_INET6)
        return false;
    const in6_addr& v6 = reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr;
    if (IN6_IS_ADDR_LOOPBACK(&v6))
        return true;
    return IN6_IS_ADDR_V4MAPPED(&v6) && (ntohl(MappedIPv4(v6).s_addr) >> 24) == 127;
}

std::string ZelEnginePeerFilter::FormatAddress(const sockaddr& peer)
{
    if (peer.sa_family == AF_INET)
        return FormatIPv4(reinterpret_cast<const sockaddr_in&>(peer).sin_addr);
    if (peer.sa_family != AF_INET6)
        return "unknown";
    const in6_addr& v6 = reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr;
    return IN6_IS_ADDR_V4MAPPED(&v6) ? FormatIPv4(MappedIPv4(v6)) : FormatIPv6(v6);
}
