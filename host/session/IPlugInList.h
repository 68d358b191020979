#pragma once
// The host's list of loaded plug-ins.

#include "host/base/IDFile.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

class IPlugInList : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IPLUGINLIST;

  // The file of the loaded plug-in with that ID: kTrue and the file, or kFalse and file left as
  // it was.
  virtual bool16 GetPathName(PluginID plugin, IDFile* file) const = 0;
};

}  // namespace hs
