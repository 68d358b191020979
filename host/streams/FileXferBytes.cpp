/*
 * Keeps stream bytes in a C stdio file whose handle lives from constructor to destructor.
 * Transfers and seeks share the handle's one position, and a short read raises a flag that stays
 * up until the next Seek.
 */
#include "host/streams/FileXferBytes.h"

#include <unistd.h>

namespace hs {

FileXferBytes::FileXferBytes(const std::filesystem::path& path, bool write) {
  file_ = std::fopen(path.c_str(), write ? "w+b" : "rb");
}

FileXferBytes::~FileXferBytes() {
  if (file_) std::fclose(file_);
}

uint32 FileXferBytes::Read(void* destination, uint32 count) {
  if (!file_ || !destination) return 0;
  std::size_t done = std::fread(destination, 1, count, file_);
  // fread also comes up short on a read error, so an error reads as end of file too.
  if (done < count) eof_ = true;
  return static_cast<uint32>(done);
}

uint32 FileXferBytes::Write(const void* source, uint32 count) {
  if (!file_ || !source) return 0;
  return static_cast<uint32>(std::fwrite(source, 1, count, file_));
}

uint32 FileXferBytes::Seek(int32 offset, SeekFromWhere origin) {
  if (!file_) return 0;
  eof_ = false;
  int whence = origin == kSeekFromStart ? SEEK_SET : origin == kSeekFromCurrent ? SEEK_CUR : SEEK_END;
  // An origin outside the three moves nothing, and the call just reports the current position.
  if (origin == kSeekFromStart || origin == kSeekFromCurrent || origin == kSeekFromEnd) std::fseek(file_, offset, whence);
  long position = std::ftell(file_);
  return position < 0 ? 0 : static_cast<uint32>(position);
}

void FileXferBytes::Flush() {
  if (file_) std::fflush(file_);
}

uint32 FileXferBytes::SetEndOfStream() {
  if (!file_) return 0;
  // ftruncate works on the descriptor beneath stdio's buffer, so buffered bytes must reach it
  // first.
  std::fflush(file_);
  long position = std::ftell(file_);
  if (position < 0) return 0;
  if (ftruncate(fileno(file_), position) != 0) return static_cast<uint32>(position);
  return static_cast<uint32>(position);
}

}  // namespace hs
