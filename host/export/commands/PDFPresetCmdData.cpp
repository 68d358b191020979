// What the preset commands work on (command data, 0xBC06).

#include "host/export/IPDFPresetCmdData.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"

namespace hs {

namespace {

// Carries the index, name and workspace that a preset command reads when it runs. SetWorkspace and
// SetTarget write the same field, so the later call wins.
class PDFPresetCmdData final : public CPMUnknown<IPDFPresetCmdData> {
public:
  explicit PDFPresetCmdData(IPMUnknown* boss) : CPMUnknown(boss) {}

  void SetIndex(int32 index) override { index_ = index; }
  int32 GetIndex() const override { return index_; }
  void SetName(const PMString& name) override { name_ = name; }
  PMString GetName() const override { return name_; }
  void SetWorkspace(const UIDRef& workspace) override { workspace_ = workspace; }
  void SetTarget(const UIDRef& workspace) override { workspace_ = workspace; }
  UIDRef GetWorkspace() const override { return workspace_; }

private:
  // The add command appends at -2; the delete command refuses it, so a deletion needs SetIndex
  // first.
  int32 index_ = -2;
  PMString name_;
  UIDRef workspace_;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(PDFPresetCmdData, kPDFPresetCmdDataImpl);

}  // namespace hs
