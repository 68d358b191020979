#pragma once
// Factories of host streams.

#include "host/base/HostTypes.h"

#include <vector>

namespace hs {

class IDFile;
class IPMStream;
class IXferBytes;

// Every factory returns a stream with one reference for the caller (adopt it into an
// InterfacePtr), or null when a file cannot be opened.
class StreamUtil {
public:
  // Creates (truncates) the file and writes from its start. The mode, type and creator of the
  // host's API are accepted and ignored. Closing the stream journals the file written.
  static IPMStream* CreateFileStreamWrite(const IDFile& file, uint32 mode = 10, uint32 fileType = 0, uint32 creator = 0);
  static IPMStream* CreateFileStreamRead(const IDFile& file, uint32 mode = 1, uint32 fileType = 0, uint32 creator = 0);
  // A read stream over bytes a plug-in provides; with ownership the stream deletes them when it
  // goes.
  static IPMStream* CreateMemoryStreamRead(IXferBytes* bytes, bool16 takeOwnership = kTrue);
  // Host-side helpers: a read stream over a copy of the bytes, and a write stream into memory
  // whose bytes TakeWrittenBytes hands out.
  static IPMStream* CreateMemoryStreamRead(std::vector<uchar> bytes);
  static IPMStream* CreateMemoryStreamWrite();
  // The bytes written so far into a stream of CreateMemoryStreamWrite; empty for other streams.
  static std::vector<uchar> GetWrittenBytes(IPMStream* stream);
};

}  // namespace hs
