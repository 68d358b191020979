#pragma once
// Host bytes in memory under a stream.

#include "host/streams/IXferBytes.h"

#include <vector>

namespace hs {

// A growable byte buffer: reads stop at its end, never beyond (a chunk read through it cannot run
// into the next chunk), writes grow it.
class MemoryXferBytes final : public IXferBytes {
public:
  MemoryXferBytes() = default;
  explicit MemoryXferBytes(std::vector<uchar> bytes) : bytes_(std::move(bytes)) {}

  uint32 Read(void* destination, uint32 count) override;
  uint32 Write(const void* source, uint32 count) override;
  uint32 Seek(int32 offset, SeekFromWhere origin) override;
  void Flush() override {}
  StreamState GetStreamState() override { return eof_ ? kStreamStateEOF : kStreamStateGood; }
  uint32 SetEndOfStream() override;

  const std::vector<uchar>& GetBytes() const { return bytes_; }
  std::vector<uchar> TakeBytes() { return std::move(bytes_); }

private:
  std::vector<uchar> bytes_;
  std::size_t position_ = 0;
  bool eof_ = false;
};

}  // namespace hs
