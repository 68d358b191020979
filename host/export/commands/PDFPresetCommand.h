#pragma once
// The base of the preset commands (host-internal): their target is the workspace their data names.

#include "host/export/IPDFPresetCmdData.h"
#include "host/framework/Command.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

class PDFPresetCommand : public Command {
public:
  explicit PDFPresetCommand(IPMUnknown* boss) : Command(boss) {}

  void SetUpTarget() override {
    InterfacePtr<IPDFPresetCmdData> data(this, IID_IPDFPRESETCMDDATA);
    if (data && !data->GetWorkspace().IsNull()) Command::SetTarget(data->GetWorkspace());
    Command::SetUpTarget();
  }
};

}  // namespace hs
