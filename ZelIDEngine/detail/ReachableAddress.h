#pragma once
// The address an engine listener registers with the server: one the server can call back.

#include <string>

namespace engine_detail {

/// True for an address that names no one interface: "0.0.0.0", "::", "*" or empty.
bool IsWildcardAddress(const std::string& host);

/// The numeric local address this machine uses to reach host:port (the route's source address;
/// no packet is sent); empty when the host does not resolve or no route leads there.
std::string LocalAddressTowards(const std::string& host, int port);

} // namespace engine_detail
