// The save-as command: writes its document value (0x16319) to the document, then saves the
// document to its file (0xE03), which becomes the document's current file. A failure sets the
// global error, so that the command fails and is rolled back.

#include "host/commands/ErrorUtils.h"
#include "host/commands/data/IIntData.h"
#include "host/commands/data/ISysFileData.h"
#include "host/documents/DocumentManager.h"
#include "host/documents/DocumentConstants.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

namespace {

class SaveAsCommand final : public Command {
public:
  explicit SaveAsCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    const UIDList* items = GetItemList();
    InterfacePtr<ISysFileData> file(this, IID_ISYSFILEDATA);
    if (!items || items->IsEmpty() || !file) return Refuse("save as: no document or no file");
    const UIDRef document = items->GetRef(0);
    InterfacePtr<IIntData> value(this, IID_IDOCUMENTVALUE);
    InterfacePtr<IIntData> documentValue(document, IID_IDOCUMENTVALUE);
    if (value && documentValue) documentValue->Set(value->Get());
    if (DocumentManager::Running()->SaveAs(document, file->GetSysFile()) != kSuccess)
      return Refuse("cannot save as \"" + file->GetSysFile().GetPath().string() + "\"");
  }

  PMString* CreateName() override { return new PMString("Save As"); }

private:
  static void Refuse(const std::string& text) {
    PMString message(text);
    message.SetTranslatable(kFalse);
    ErrorUtils::PMSetGlobalErrorCode(kFailure, &message);
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(SaveAsCommand, kSaveAsCmdImpl);

}  // namespace hs
