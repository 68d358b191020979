#include "host/export/detail/PngSamples.h"

#include <cstring>

#include <zlib.h>

namespace hs::exporting {

namespace {

constexpr uchar kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kChunkOverhead = 12;  // length, type, checksum

uint32 BigEndian(const uchar* at) {
  return (uint32{at[0]} << 24) | (uint32{at[1]} << 16) | (uint32{at[2]} << 8) | uint32{at[3]};
}

}  // namespace

bool PngSamples::Read(const std::vector<uchar>& png) {
  deflated.clear();
  if (png.size() < sizeof kSignature || std::memcmp(png.data(), kSignature, sizeof kSignature) != 0) return false;
  bool header = false, ended = false, dataEnded = false;
  std::size_t at = sizeof kSignature;
  while (!ended) {
    if (png.size() - at < kChunkOverhead) return false;
    const std::size_t length = BigEndian(png.data() + at);
    if (length > png.size() - at - kChunkOverhead) return false;
    const uchar* type = png.data() + at + 4;
    const uchar* data = type + 4;
    if (BigEndian(data + length) != uint32(crc32(crc32(0, nullptr, 0), type, uInt(length + 4)))) return false;
    if (std::memcmp(type, "IHDR", 4) == 0) {
      if (header || length != 13) return false;
      width = int32(BigEndian(data));
      height = int32(BigEndian(data + 4));
      const uchar depth = data[8], colourType = data[9], compression = data[10], filter = data[11], interlace = data[12];
      if (width <= 0 || height <= 0 || depth != 8 || (colourType != 0 && colourType != 2) || compression != 0 ||
          filter != 0 || interlace != 0)
        return false;
      colours = colourType == 0 ? 1 : 3;
      header = true;
    } else if (!header) {
      return false;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      // The image data chunks follow each other.
      if (dataEnded) return false;
      deflated.insert(deflated.end(), data, data + length);
    } else {
      if (!deflated.empty()) dataEnded = true;
      if (std::memcmp(type, "IEND", 4) == 0) ended = true;
      else if (std::memcmp(type, "tRNS", 4) == 0 || std::memcmp(type, "PLTE", 4) == 0) return false;
      // A chunk the decoder must understand (upper-case first letter) and the host does not know.
      else if (!(type[0] & 0x20) && std::memcmp(type, "IHDR", 4) != 0) return false;
    }
    at += kChunkOverhead + length;
  }
  return header && !deflated.empty();
}

}  // namespace hs::exporting
