#pragma once
// A link resource: the file placed content comes from.

#include "host/base/URI.h"
#include "host/links/LinkIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On link resources, persistent: the URI and the file-type identifier found when it was made.
class ILinkResource : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ILINKRESOURCE;

  virtual URI GetURI() const = 0;
  virtual void SetURI(const URI& uri) = 0;
  virtual int32 GetFileTypeID() const = 0;
  virtual void SetFileTypeID(int32 type) = 0;
};

}  // namespace hs
