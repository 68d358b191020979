// The host's document command (0xE0A): refreshes its document and makes it the front document;
// it changes nothing in the model.

#include "host/documents/DocumentManager.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"

namespace hs {

namespace {

class DocumentCommand final : public Command {
public:
  explicit DocumentCommand(IPMUnknown* boss) : Command(boss) {}
  void Do() override {
    Journal::Write("document", "refresh uid " + std::to_string(GetTarget().GetUID()));
    DocumentManager::Running()->MakeFront(GetTarget());
  }
  PMString* CreateName() override { return new PMString("Refresh Document"); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(DocumentCommand, kDocumentCmdImpl);

}  // namespace hs
