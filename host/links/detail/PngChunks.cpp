/*
 * Steps through a PNG held in memory, handing out chunks that point into the caller's bytes
 * without copying. The constructor checks the signature, then Next tests each chunk's bounds and
 * checksum before filling it in. The vector must outlive the reader and its chunks, unchanged.
 */
#include "host/links/detail/PngChunks.h"

#include <cstring>

#include <zlib.h>

namespace hs::links {

namespace {

constexpr uchar kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kChunkOverhead = 12;  // length, type, checksum

}  // namespace

uint32 PngNumber(const uchar* at) {
  return (uint32{at[0]} << 24) | (uint32{at[1]} << 16) | (uint32{at[2]} << 8) | uint32{at[3]};
}

bool PngChunk::Is(const char (&name)[5]) const { return std::memcmp(type, name, 4) == 0; }

PngChunkReader::PngChunkReader(const std::vector<uchar>& png, bool checksums) : png_(png), checksums_(checksums) {
  if (png.size() < sizeof kSignature || std::memcmp(png.data(), kSignature, sizeof kSignature) != 0) {
    damaged_ = true;
    return;
  }
  at_ = sizeof kSignature;
}

bool PngChunkReader::Next(PngChunk& chunk) {
  if (ended_ || damaged_) return false;
  if (png_.size() - at_ < kChunkOverhead) {
    damaged_ = true;
    return false;
  }
  const std::size_t length = PngNumber(png_.data() + at_);
  // Subtracting from what is left cannot wrap, unlike adding to length: with 57 bytes left, length
  // may be at most 45.
  if (length > png_.size() - at_ - kChunkOverhead) {
    damaged_ = true;
    return false;
  }
  const uchar* type = png_.data() + at_ + 4;
  const uchar* data = type + 4;
  // The checksum covers type and data but not the length field, hence length + 4.
  if (checksums_ && PngNumber(data + length) != uint32(crc32(crc32(0, nullptr, 0), type, uInt(length + 4)))) {
    damaged_ = true;
    return false;
  }
  chunk.type = type;
  chunk.data = data;
  chunk.length = length;
  ended_ = chunk.Is("IEND");
  at_ += kChunkOverhead + length;
  return true;
}

}  // namespace hs::links
