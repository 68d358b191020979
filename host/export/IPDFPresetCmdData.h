#pragma once
// What the add-preset and delete-preset commands work on.

#include "host/base/PMString.h"
#include "host/base/UIDRef.h"
#include "host/export/ExportIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// Command data of the preset commands (0xBC06): the entry index (-2 appends), the preset name
// and the workspace holding the list (either setter sets it).
class IPDFPresetCmdData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IPDFPRESETCMDDATA;

  virtual void SetIndex(int32 index) = 0;
  virtual int32 GetIndex() const = 0;
  virtual void SetName(const PMString& name) = 0;
  virtual PMString GetName() const = 0;
  virtual void SetWorkspace(const UIDRef& workspace) = 0;
  virtual void SetTarget(const UIDRef& workspace) = 0;
  virtual UIDRef GetWorkspace() const = 0;
};

}  // namespace hs
