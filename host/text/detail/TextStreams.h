#pragma once
// Byte runs in the text's stored forms (host-internal).

#include "host/base/HostTypes.h"
#include "host/streams/IPMStream.h"

#include <algorithm>
#include <vector>

namespace hs::text {

// Writes a uint32 length and the bytes.
inline void WriteBytes(IPMStream* stream, const std::vector<uchar>& bytes) {
  uint32 length = static_cast<uint32>(bytes.size());
  stream->XferUInt32(length);
  if (length > 0) stream->XferByte(const_cast<uchar*>(bytes.data()), static_cast<int32>(length));
}

// Reads exactly count bytes in pieces, so that a damaged count never allocates more than the
// stream holds; false on a short read.
inline bool ReadExactly(IPMStream* stream, uint32 count, std::vector<uchar>& out) {
  constexpr uint32 kPiece = 1u << 16;
  out.clear();
  while (count > 0) {
    const uint32 piece = std::min(count, kPiece);
    const std::size_t at = out.size();
    out.resize(at + piece);
    if (stream->XferByte(out.data() + at, static_cast<int32>(piece)) != static_cast<int32>(piece)) return false;
    count -= piece;
  }
  return true;
}

// Reads a uint32 length and that many bytes; false on a short read.
inline bool ReadBytes(IPMStream* stream, std::vector<uchar>& out) {
  uint32 length = 0;
  stream->XferUInt32(length);
  if (stream->GetStreamState() != kStreamStateGood) return false;
  return ReadExactly(stream, length, out);
}

inline bool Good(IPMStream* stream) { return stream->GetStreamState() == kStreamStateGood; }

}  // namespace hs::text
