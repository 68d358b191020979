#pragma once
// A URI as the host's link model keeps it.

#include "host/base/HostTypes.h"
#include "host/base/IDFile.h"
#include "host/base/WideString.h"

#include <string>

namespace hs {

// An absolute URI held as UTF-8 text. Only "file" URIs are built by the host.
class URI {
public:
  enum Component : int32 { kScheme = 0, kAuthority = 1, kPath = 2, kQuery = 3, kFragment = 4 };

  URI() = default;
  explicit URI(std::string utf8) : text_(std::move(utf8)) {}
  // The file URL of the file (see FileUtils::SysFileToFileURL).
  static URI FromFile(const IDFile& file);

  const std::string& GetURI() const { return text_; }
  // The component, percent-decoded; empty when the URI lacks it.
  WideString GetComponent(int32 component) const;

  friend bool operator==(const URI&, const URI&) = default;

private:
  std::string text_;
};

}  // namespace hs
