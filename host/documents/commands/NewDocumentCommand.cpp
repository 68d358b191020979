// The new-document command: makes an untitled document from the setup its 0x515 data holds; the
// new document is then its item list.

#include "host/documents/DocumentManager.h"
#include "host/documents/IDocumentSetupPrefs.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

namespace {

class NewDocumentCommand final : public Command {
public:
  explicit NewDocumentCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    InterfacePtr<IDocumentSetupPrefs> prefs(this, IID_IDOCUMENTSETUPPREFS);
    DocumentSetup setup;
    if (prefs) {
      setup.pageWidth = prefs->GetPageWidth();
      setup.pageHeight = prefs->GetPageHeight();
      setup.facingPages = prefs->IsFacingPages() != kFalse;
      setup.pageCount = prefs->GetPageCount();
    }
    SetItemList(UIDList(DocumentManager::Running()->NewDocument(setup)));
  }

  PMString* CreateName() override { return new PMString("New Document"); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(NewDocumentCommand, kNewDocCmdImpl);

}  // namespace hs
