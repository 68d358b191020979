#pragma once
// The chunks of a PNG file, read in order (host-internal).

#include "host/base/HostTypes.h"

#include <cstddef>
#include <vector>

namespace hs::links {

// A four-byte number as PNG stores it (most significant byte first).
uint32 PngNumber(const uchar* at);

// One chunk: its four-letter type and its data, inside the file's bytes.
struct PngChunk {
  const uchar* type = nullptr;
  const uchar* data = nullptr;
  std::size_t length = 0;

  bool Is(const char (&name)[5]) const;
  // A chunk a decoder must understand to show the picture (upper-case first letter).
  bool Critical() const { return !(type[0] & 0x20); }
};

// Walks the chunks after the PNG signature. Every chunk must lie within the file, and with
// `checksums` its CRC must match. Next() gives the chunks one by one up to and including the end
// chunk ("IEND"), then answers false; it also answers false, from then on, when the signature is
// missing, a chunk reaches past the file's end or has a wrong checksum, or the file ends before
// its end chunk: Damaged() tells that apart from the end.
class PngChunkReader {
public:
  explicit PngChunkReader(const std::vector<uchar>& png, bool checksums = true);

  bool Next(PngChunk& chunk);
  bool Damaged() const { return damaged_; }

private:
  const std::vector<uchar>& png_;
  const bool checksums_;
  std::size_t at_ = 0;
  bool ended_ = false;
  bool damaged_ = false;
};

}  // namespace hs::links
