#pragma once
// The byte source or sink beneath a host stream.

#include "host/base/HostTypes.h"

namespace hs {

enum SeekFromWhere : int32 {
  kSeekFromStart = 1,
  kSeekFromCurrent = 2,
  kSeekFromEnd = 4,
};

enum StreamState : int32 {
  kStreamStateGood = 0,
  kStreamStateEOF = 1,
};

// Raw bytes under a host stream. Plug-ins implement it over their own buffers; the host wraps one
// in a read stream with StreamUtil::CreateMemoryStreamRead.
class IXferBytes {
public:
  virtual ~IXferBytes() = default;
  // Copies up to count bytes; returns how many it copied. A short read sets the state to EOF.
  virtual uint32 Read(void* destination, uint32 count) = 0;
  virtual uint32 Write(const void* source, uint32 count) = 0;
  // Clears EOF; returns the new position.
  virtual uint32 Seek(int32 offset, SeekFromWhere origin) = 0;
  virtual void Flush() = 0;
  virtual StreamState GetStreamState() = 0;
  // Makes the current position the end of the data; returns it.
  virtual uint32 SetEndOfStream() = 0;
};

}  // namespace hs
