/*
 * Moves typed values through Transfer, which reads or writes the underlying bytes according to the
 * stream's fixed direction. Scalars pass through XferScalar, and rectangles and strings are built
 * on these two. End of file is remembered here as well as in the bytes, and GetStreamState reports
 * either. Close flushes, blocks further transfers and runs the close action once.
 */
#include "host/streams/PMStream.h"

#include "host/base/PMRect.h"
#include "host/base/PMString.h"

#include <cstring>
#include <type_traits>

namespace hs {

namespace {

// Reads of strings go in pieces so that a bogus count cannot allocate more than the bytes there.
constexpr uint32 kStringPiece = 4096;

}  // namespace

PMStream::PMStream(IXferBytes* bytes, bool ownsBytes, Direction direction, std::function<void()> onClose)
    : bytes_(bytes), ownsBytes_(ownsBytes), direction_(direction), onClose_(std::move(onClose)) {}

PMStream::~PMStream() {
  // Close still flushes through bytes_, so it must come before the delete.
  Close();
  if (ownsBytes_) delete bytes_;
}

IPMUnknown* PMStream::QueryInterface(PMIID iid) const {
  if (iid != IID_IPMSTREAM) return nullptr;
  AddRef();
  return const_cast<PMStream*>(this);
}

void PMStream::AddRef() const { ++refCount_; }

void PMStream::Release() const {
  if (--refCount_ == 0) delete this;
}

uint32 PMStream::Transfer(void* data, uint32 count) {
  if (closed_ || !bytes_ || count == 0) return 0;
  if (direction_ == Direction::kWrite) return bytes_->Write(data, count);
  uint32 done = bytes_->Read(data, count);
  // Recorded here so that a short read counts as EOF whatever state the bytes report.
  if (done < count) eof_ = true;
  return done;
}

template <class T>
void PMStream::XferScalar(T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  // Reading into a side buffer keeps a partial read from touching the value. The bytes are copied
  // in the machine's own order.
  unsigned char raw[sizeof(T)];
  if (direction_ == Direction::kWrite) {
    std::memcpy(raw, &value, sizeof(T));
    Transfer(raw, sizeof(T));
    return;
  }
  if (Transfer(raw, sizeof(T)) == sizeof(T)) std::memcpy(&value, raw, sizeof(T));
}

void PMStream::XferBool(bool16& value) { XferScalar(value); }
void PMStream::XferInt16(int16& value) { XferScalar(value); }
void PMStream::XferInt32(int32& value) { XferScalar(value); }
void PMStream::XferUInt32(uint32& value) { XferScalar(value); }
void PMStream::XferInt64(int64& value) { XferScalar(value); }
void PMStream::XferReal(PMReal& value) { XferScalar(value); }

void PMStream::XferReal(PMReal* values, int32 count) {
  for (int32 i = 0; i < count; ++i) XferScalar(values[i]);
}

void PMStream::XferRect(PMRect& rect) {
  // The array starts with the current sides, so a short read keeps those it did not reach: with 20
  // bytes left, left and top are replaced while right and bottom stay.
  PMReal values[4] = {rect.left, rect.top, rect.right, rect.bottom};
  XferReal(values, 4);
  rect = {values[0], values[1], values[2], values[3]};
}

void PMStream::XferString(PMString& text) {
  if (direction_ == Direction::kWrite) {
    const std::u16string& units = text.GetUTF16();
    int32 count = static_cast<int32>(units.size());
    XferInt32(count);
    for (char16_t unit : units) {
      uint16 value = unit;
      XferScalar(value);
    }
    return;
  }
  // A count that cannot be read stays -1 and so takes the same exit as a negative stored count.
  int32 count = -1;
  XferInt32(count);
  if (count < 0) {
    eof_ = true;
    return;
  }
  std::u16string units;
  uint32 left = static_cast<uint32>(count);
  while (left > 0) {
    // A count of 5000 is read as 4096 units and then 904.
    uint32 piece = left < kStringPiece ? left : kStringPiece;
    std::u16string chunk(piece, u'\0');
    if (Transfer(chunk.data(), piece * 2) != piece * 2) return;  // short: the string stays
    units += chunk;
    left -= piece;
  }
  // The assignment below replaces the whole string, so its translatable flag is saved first and
  // set again afterwards.
  bool translatable = text.IsTranslatable() != kFalse;
  text = PMString::FromUTF16(std::move(units));
  text.SetTranslatable(translatable ? kTrue : kFalse);
}

int32 PMStream::XferByte(uchar* buffer, int32 count) {
  if (count <= 0 || buffer == nullptr) return 0;
  return static_cast<int32>(Transfer(buffer, static_cast<uint32>(count)));
}

StreamState PMStream::GetStreamState() const {
  if (eof_) return kStreamStateEOF;
  if (!bytes_ || closed_) return kStreamStateEOF;
  return bytes_->GetStreamState();
}

uint32 PMStream::Seek(int32 offset, SeekFromWhere origin) {
  if (closed_ || !bytes_) return 0;
  eof_ = false;
  return bytes_->Seek(offset, origin);
}

void PMStream::Flush() {
  if (!closed_ && bytes_) bytes_->Flush();
}

void PMStream::Close() {
  if (closed_) return;
  // Flush does nothing once closed_ is set, so it has to run first. Setting closed_ before the
  // action makes a nested Close return at once.
  Flush();
  closed_ = true;
  if (onClose_) {
    auto action = std::move(onClose_);
    action();
  }
}

}  // namespace hs
