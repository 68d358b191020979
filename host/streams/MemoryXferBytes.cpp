/*
 * Serves reads and writes from one byte vector through a shared position. Seek may leave that
 * position past the end, where Read finds nothing and Write fills the gap with zeros.
 */
#include "host/streams/MemoryXferBytes.h"

#include <algorithm>
#include <cstring>

namespace hs {

uint32 MemoryXferBytes::Read(void* destination, uint32 count) {
  if (!destination) return 0;
  // The comparison keeps the unsigned subtraction from wrapping when the position lies past the
  // end.
  std::size_t available = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
  std::size_t n = std::min<std::size_t>(count, available);
  if (n < count) eof_ = true;
  if (n > 0) std::memcpy(destination, bytes_.data() + position_, n);
  position_ += n;
  return static_cast<uint32>(n);
}

uint32 MemoryXferBytes::Write(const void* source, uint32 count) {
  if (!source) return 0;
  // With 10 bytes and position 8, writing 5 grows the vector to 13.
  if (position_ + count > bytes_.size()) bytes_.resize(position_ + count);
  std::memcpy(bytes_.data() + position_, source, count);
  position_ += count;
  return count;
}

uint32 MemoryXferBytes::Seek(int32 offset, SeekFromWhere origin) {
  eof_ = false;
  long long base = 0;
  switch (origin) {
    case kSeekFromStart: base = 0; break;
    case kSeekFromCurrent: base = static_cast<long long>(position_); break;
    case kSeekFromEnd: base = static_cast<long long>(bytes_.size()); break;
    default: return static_cast<uint32>(position_);
  }
  // Signed 64-bit arithmetic lets the sum go negative: position 3 with offset -5 gives -2, which
  // becomes 0.
  long long target = base + offset;
  position_ = target < 0 ? 0 : static_cast<std::size_t>(target);
  return static_cast<uint32>(position_);
}

uint32 MemoryXferBytes::SetEndOfStream() {
  bytes_.resize(position_);
  return static_cast<uint32>(position_);
}

}  // namespace hs
