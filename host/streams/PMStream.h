#pragma once
// The host's stream over an IXferBytes.

#include "host/streams/IPMStream.h"

#include <functional>

namespace hs {

// A reading or writing IPMStream over bytes it may own. Created with one reference held by the
// creator; deleted with the last Release. On Close (or deletion) it flushes its bytes and runs the
// close action it was given (the file streams journal the file written).
class PMStream final : public IPMStream {
public:
  enum class Direction { kRead, kWrite };

  PMStream(IXferBytes* bytes, bool ownsBytes, Direction direction, std::function<void()> onClose = {});
  ~PMStream() override;
  PMStream(const PMStream&) = delete;
  PMStream& operator=(const PMStream&) = delete;

  IPMUnknown* QueryInterface(PMIID iid) const override;
  void AddRef() const override;
  void Release() const override;

  bool16 IsReading() const override { return direction_ == Direction::kRead ? kTrue : kFalse; }
  bool16 IsWriting() const override { return direction_ == Direction::kWrite ? kTrue : kFalse; }
  void XferBool(bool16& value) override;
  void XferInt16(int16& value) override;
  void XferInt32(int32& value) override;
  void XferUInt32(uint32& value) override;
  void XferInt64(int64& value) override;
  void XferReal(PMReal& value) override;
  void XferReal(PMReal* values, int32 count) override;
  void XferRect(PMRect& rect) override;
  void XferString(PMString& text) override;
  int32 XferByte(uchar* buffer, int32 count) override;
  StreamState GetStreamState() const override;
  uint32 Seek(int32 offset, SeekFromWhere origin) override;
  void Flush() override;
  void Close() override;

  const IXferBytes* GetXferBytes() const { return bytes_; }

private:
  // Transfers exactly size bytes of a scalar; a short read leaves the value and sets EOF.
  template <class T>
  void XferScalar(T& value);
  uint32 Transfer(void* data, uint32 count);

  IXferBytes* bytes_;
  bool ownsBytes_;
  Direction direction_;
  std::function<void()> onClose_;
  bool closed_ = false;
  bool eof_ = false;
  mutable int32 refCount_ = 1;
};

}  // namespace hs
