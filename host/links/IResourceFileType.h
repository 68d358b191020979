#pragma once
// The file type of a link resource.

#include "host/links/LinkIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On link resources (0x11E): the file-type identifier of the resource's content, read from the
// file's own bytes when the resource was made (kEPSFileTypeID for EPS; 0 when unknown).
class IResourceFileType : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IRESOURCEFILETYPE;

  virtual int32 GetFileTypeID() const = 0;
};

}  // namespace hs
