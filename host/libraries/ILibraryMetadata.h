#pragma once
// Text values a library keeps by key.

#include "host/libraries/LibraryIDs.h"
#include "host/objects/IPMUnknown.h"

#include <string>

namespace hs {

// On libraries (0x9825), persistent: saved with the library's file. Keys and values are UTF-8.
class ILibraryMetadata : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ILIBRARYMETADATA;

  // Empty when the key is absent.
  virtual std::string GetValue(const std::string& key) const = 0;
  virtual void SetValue(const std::string& key, const std::string& value) = 0;
};

}  // namespace hs
