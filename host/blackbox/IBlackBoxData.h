#pragma once
// Keyed byte blocks that plug-ins keep on any UID object.

#include "host/base/HostIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// Every UID object answers it (0x1631C). Blocks are saved with the document, snapshotted for undo
// (a write or remove inside a command is undone with it) and copied with the object. Outside a
// command a write or remove marks the document modified.
class IBlackBoxData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IBLACKBOXDATA;

  // Copies up to capacity bytes of the block under the key into the buffer and returns how many
  // it copied: 0 when there is no such block (or no buffer). Reading a block's header first and
  // the whole block afterwards is the usual pattern.
  virtual int32 Read(BlackBoxKey key, void* buffer, int32 capacity) const = 0;
  // The block's length, 0 when absent.
  virtual int32 GetDataLength(BlackBoxKey key) const = 0;
  // Replaces the block under the key (a length of 0 or less stores an empty block).
  virtual void Write(BlackBoxKey key, const void* bytes, int32 length) = 0;
  virtual void Remove(BlackBoxKey key) = 0;
  virtual int32 GetBlockCount() const = 0;
};

}  // namespace hs
