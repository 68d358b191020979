#pragma once
// A file on a host object (command data).

#include "host/base/IDFile.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

class ISysFileData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISYSFILEDATA;
  virtual void Set(const IDFile& file) = 0;
  virtual const IDFile& GetSysFile() const = 0;
};

}  // namespace hs
