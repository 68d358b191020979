// The page setup of a document (0x515, persistent) and of the new-document command.
//
// Stored form: page width and height (reals), facing pages (bool16), page count (int32).

#include "host/documents/IDocumentSetupPrefs.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/streams/IPMStream.h"

namespace hs {

namespace {

class DocumentSetupPrefs final : public CPMUnknown<IDocumentSetupPrefs> {
public:
  explicit DocumentSetupPrefs(IPMUnknown* boss) : CPMUnknown(boss) {}

  PMReal GetPageWidth() const override { return width_; }
  PMReal GetPageHeight() const override { return height_; }
  bool16 IsFacingPages() const override { return facing_; }
  int32 GetPageCount() const override { return pageCount_; }

  void SetPageSize(PMReal width, PMReal height) override {
    PreDirty();
    width_ = width;
    height_ = height;
  }
  void SetFacingPages(bool16 facing) override {
    PreDirty();
    facing_ = facing != kFalse ? kTrue : kFalse;
  }
  void SetPageCount(int32 count) override {
    PreDirty();
    pageCount_ = count;
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    stream->XferReal(width_);
    stream->XferReal(height_);
    stream->XferBool(facing_);
    stream->XferInt32(pageCount_);
  }

private:
  PMReal width_ = 612;
  PMReal height_ = 792;
  bool16 facing_ = kFalse;
  int32 pageCount_ = 1;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(DocumentSetupPrefs, kDocumentSetupPrefsImpl);

}  // namespace hs
