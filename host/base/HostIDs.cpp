#include "host/base/HostIDs.h"

#include <cstdio>

namespace hs {

std::string ToHex(std::uint32_t value) {
  // "0x" and the digits without leading zeros (as printf's "%X" writes them); called per drawn item.
  char buffer[10];
  char* end = buffer + sizeof buffer;
  char* at = end;
  do {
    *--at = "0123456789ABCDEF"[value & 0xF];
    value >>= 4;
  } while (value != 0);
  *--at = 'x';
  *--at = '0';
  return std::string(at, end);
}

}  // namespace hs
