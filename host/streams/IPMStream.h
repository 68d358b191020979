#pragma once
// The host's persistence stream.

#include "host/base/HostTypes.h"
#include "host/objects/IPMUnknown.h"
#include "host/streams/IXferBytes.h"

namespace hs {

class PMString;
struct PMRect;

// The one path by which persistent data is written and read: documents, undo snapshots and
// copies between databases. Each Xfer call writes its value when the stream writes and reads into
// it when it reads; all values are little-endian of fixed size (bool16 two bytes, reals eight).
// A read that finds fewer bytes than the value needs leaves the value unchanged and sets the state
// to EOF, so that readers can default missing trailing fields. Reference-counted: Release of the
// last reference closes the stream.
class IPMStream : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IPMSTREAM;

  virtual bool16 IsReading() const = 0;
  virtual bool16 IsWriting() const = 0;

  virtual void XferBool(bool16& value) = 0;
  virtual void XferInt16(int16& value) = 0;
  virtual void XferInt32(int32& value) = 0;
  virtual void XferUInt32(uint32& value) = 0;
  virtual void XferInt64(int64& value) = 0;
  virtual void XferReal(PMReal& value) = 0;
  // count reals in a row, e.g. the four components of a colour.
  virtual void XferReal(PMReal* values, int32 count) = 0;
  virtual void XferRect(PMRect& rect) = 0;
  // An int32 count of UTF-16 code units, then the units. A count larger than the bytes left
  // is a short read: the string stays as it was.
  virtual void XferString(PMString& text) = 0;
  // Writes count bytes, or reads up to count bytes; returns how many were transferred.
  virtual int32 XferByte(uchar* buffer, int32 count) = 0;

  virtual StreamState GetStreamState() const = 0;
  // Clears EOF; returns the new position.
  virtual uint32 Seek(int32 offset, SeekFromWhere origin) = 0;
  virtual void Flush() = 0;
  // Flushes and closes the underlying file or bytes; later transfers do nothing.
  virtual void Close() = 0;
};

}  // namespace hs
