/*
 * Finds which local address the system would use to reach a given host, and recognises listener
 * addresses that name no single interface. The lookup tries each resolved address in turn until
 * one has a route.
 */
#include "ZelIDEngine/detail/ReachableAddress.h"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

namespace engine_detail {

bool IsWildcardAddress(const std::string& host)
{
  return host.empty() || host == "0.0.0.0" || host == "::" || host == "[::]" || host == "*";
}

std::string LocalAddressTowards(const std::string& host, int port)
{
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  // The port only completes the destination address, so 80 stands in when none is given.
  const std::string service = std::to_string(port > 0 ? port : 80);
  if (host.empty() || ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0)
    return {};
  const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> owned(found, &::freeaddrinfo);
  for (const addrinfo* candidate = found; candidate != nullptr; candidate = candidate->ai_next) {
    const int probe = ::socket(candidate->ai_family, SOCK_DGRAM, 0);
    if (probe < 0)
      continue;
    // Connecting a datagram socket only picks the route and its source address.
    sockaddr_storage local{};
    // getsockname shrinks length to the size of the address it wrote, and getnameinfo below needs
    // that actual size.
    socklen_t length = sizeof local;
    const bool routed = ::connect(probe, candidate->ai_addr, candidate->ai_addrlen) == 0 &&
                        ::getsockname(probe, reinterpret_cast<sockaddr*>(&local), &length) == 0;
    ::close(probe);
    // A host may resolve to IPv6 first on a machine with only IPv4 routes; that candidate fails
    // here and the next one is tried.
    if (!routed)
      continue;
    char text[NI_MAXHOST] = {};
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&local), length, text, sizeof text, nullptr, 0,
                      NI_NUMERICHOST) == 0)
      return text;
  }
  return {};
}

} // namespace engine_detail
