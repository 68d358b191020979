#pragma once
// Converting files to URIs.

#include "host/base/IDFile.h"
#include "host/base/URI.h"
#include "host/links/LinkIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// A utility interface (0x16204).
class IURIUtils : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IURIUTILS;

  // The file URL of the file; false for an empty file.
  virtual bool16 IDFileToURI(const IDFile& file, URI& uri) const = 0;
};

}  // namespace hs
