#pragma once
// File helpers of the host.

#include "host/base/IDFile.h"
#include "host/base/PMString.h"

#include <string>

namespace hs {

class FileUtils {
public:
  // "file://" followed by the absolute path, percent-encoded as in RFC 8089: unreserved
  // characters and "/" stay, every other byte of the UTF-8 path becomes %XX.
  static PMString SysFileToFileURL(const IDFile& file);
  static std::string PercentEncodePath(const std::string& utf8Path);
  // The inverse; a malformed escape is kept as it is.
  static std::string PercentDecode(const std::string& text);
};

}  // namespace hs
