#pragma once
// A file type of the file-type registry.

#include "host/links/LinkIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On the registry's entries (0x1705): the host's type and creator codes for the format.
class IFileTypeInfo : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IFILETYPEINFO;

  virtual uint32 GetFileType() const = 0;
  virtual uint32 GetFileCreator() const = 0;
};

}  // namespace hs
