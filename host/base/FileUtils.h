#pragma once
// File helpers of the host.

#include "host/base/IDFile.h"
#include "host/base/PMString.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace hs {

class FileUtils {
public:
  // The whole of a small file: false, with `error` saying why, when it is no regular file (a
  // device, a pipe or a folder, also behind a link: opening never waits on a pipe) or holds more
  // than maxBytes bytes; at most maxBytes + 1 bytes are ever read.
  static bool ReadSmallFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes,
                            std::string& error);
  // Writes the bytes to a new file beside `file` (its name and `suffix`), made exclusively and never
  // through a link (O_CREAT | O_EXCL | O_NOFOLLOW, mode 0600; a leftover of that name is removed
  // first), synced, then renamed over `file`: a link planted under either name is replaced, never
  // followed, and what stood there stays whole until the new file is complete. False, with `error`
  // saying why, when any step fails (the new file is then removed).
  static bool WriteFileReplacing(const std::filesystem::path& file, const void* data, std::size_t size,
                                 const std::string& suffix, std::string& error);

  // "file://" followed by the absolute path, percent-encoded as in RFC 8089: unreserved
  // characters and "/" stay, every other byte of the UTF-8 path becomes %XX.
  static PMString SysFileToFileURL(const IDFile& file);
  static std::string PercentEncodePath(const std::string& utf8Path);
  // The inverse; a malformed escape is kept as it is.
  static std::string PercentDecode(const std::string& text);

  // A value kept on one line of a text file: a backslash becomes "\\", a line feed "\n".
  static std::string EscapeLine(const std::string& value);
  // The inverse: "\n" and "\\" become a line feed and a backslash; any other backslash stays.
  static std::string UnescapeLine(std::string_view value);
};

}  // namespace hs
