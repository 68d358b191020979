// The data of a document signal; its boss also carries the target file of a write (0xE03).

#include "host/commands/data/ISysFileData.h"
#include "host/documents/signals/IDocumentSignalData.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

namespace {

// Holds a signal's document and file, and keeps the target file in the ISysFileData of the same
// boss. Set fills all of it in one call.
class DocumentSignalData final : public CPMUnknown<IDocumentSignalData> {
public:
  explicit DocumentSignalData(IPMUnknown* boss) : CPMUnknown(boss) {}

  // The boss itself is the target object, handed out without an added reference.
  IPMUnknown* GetTargetData() const override { return hasTarget_ ? fBoss : nullptr; }
  const IDFile& GetFile() const override { return file_; }
  UIDRef GetDocument() const override { return document_; }

  void Set(const UIDRef& document, const IDFile& file, const IDFile* target) override {
    document_ = document;
    file_ = file;
    hasTarget_ = target != nullptr;
    InterfacePtr<ISysFileData> targetData(fBoss, IID_ISYSFILEDATA);
    // Without a target an empty file is stored, so one left by an earlier Set does not linger.
    if (targetData) targetData->Set(target ? *target : IDFile());
  }

private:
  UIDRef document_;
  IDFile file_;
  bool hasTarget_ = false;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(DocumentSignalData, kDocumentSignalDataImpl);

}  // namespace hs
