/*
 * Builds PMStream objects over file or memory bytes. The file factories check that the file opened
 * before they make a stream, while the memory factories make one without such a check.
 */
#include "host/streams/StreamUtil.h"

#include "host/base/IDFile.h"
#include "host/journal/Journal.h"
#include "host/streams/FileXferBytes.h"
#include "host/streams/MemoryXferBytes.h"
#include "host/streams/PMStream.h"

#include <memory>

namespace hs {


IPMStream* StreamUtil::CreateFileStreamWrite(const IDFile& file, uint32, uint32, uint32) {
  auto bytes = std::make_unique<FileXferBytes>(file.GetPath(), true);
  if (!bytes->IsOpen()) return nullptr;
  // The close action captures its own copy of the path, since it may run long after the caller's
  // file object is gone.
  std::string path = file.GetPath().string();
  return new PMStream(bytes.release(), true, PMStream::Direction::kWrite,
                      [path] { Journal::Write("file-written", path); });
}

IPMStream* StreamUtil::CreateFileStreamRead(const IDFile& file, uint32, uint32, uint32) {
  auto bytes = std::make_unique<FileXferBytes>(file.GetPath(), false);
  if (!bytes->IsOpen()) return nullptr;
  return new PMStream(bytes.release(), true, PMStream::Direction::kRead);
}

IPMStream* StreamUtil::CreateMemoryStreamRead(IXferBytes* bytes, bool16 takeOwnership) {
  // Without ownership the caller must keep the bytes alive until the stream is deleted, because
  // its destructor may still flush them.
  return new PMStream(bytes, takeOwnership != kFalse, PMStream::Direction::kRead);
}

IPMStream* StreamUtil::CreateMemoryStreamRead(std::vector<uchar> bytes) {
  return new PMStream(new MemoryXferBytes(std::move(bytes)), true, PMStream::Direction::kRead);
}

IPMStream* StreamUtil::CreateMemoryStreamWrite() {
  return new PMStream(new MemoryXferBytes(), true, PMStream::Direction::kWrite);
}

std::vector<uchar> StreamUtil::GetWrittenBytes(IPMStream* stream) {
  // A null stream, another stream class or a file-backed stream fails one of the casts and yields
  // an empty vector. Otherwise the result is a copy, and the stream can go on writing.
  auto* own = dynamic_cast<PMStream*>(stream);
  auto* bytes = own ? dynamic_cast<const MemoryXferBytes*>(own->GetXferBytes()) : nullptr;
  return bytes ? bytes->GetBytes() : std::vector<uchar>();
}

}  // namespace hs
