#include "host/base/HostIDs.h"

#include <cstdio>

namespace hs {

std::string ToHex(std::uint32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%X", static_cast<unsigned>(value));
  return buffer;
}

}  // namespace hs
