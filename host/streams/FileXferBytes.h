#pragma once
// Host bytes in a file under a stream.

#include "host/streams/IXferBytes.h"

#include <cstdio>
#include <filesystem>

namespace hs {

// A file opened for reading, or created (truncated) for writing. IsOpen is false when the file
// could not be opened; every transfer then does nothing.
class FileXferBytes final : public IXferBytes {
public:
  FileXferBytes(const std::filesystem::path& path, bool write);
  ~FileXferBytes() override;
  FileXferBytes(const FileXferBytes&) = delete;
  FileXferBytes& operator=(const FileXferBytes&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  uint32 Read(void* destination, uint32 count) override;
  uint32 Write(const void* source, uint32 count) override;
  uint32 Seek(int32 offset, SeekFromWhere origin) override;
  void Flush() override;
  StreamState GetStreamState() override { return eof_ ? kStreamStateEOF : kStreamStateGood; }
  uint32 SetEndOfStream() override;

private:
  std::FILE* file_ = nullptr;
  bool eof_ = false;
};

}  // namespace hs
