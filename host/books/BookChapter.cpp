// A chapter's document (persistent).
//
// Stored form: the document's path (string).

#include "host/base/PMString.h"
#include "host/books/IBookChapter.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/streams/IPMStream.h"

namespace hs {

namespace {

// Keeps the path as one string and converts it to and from IDFile at the interface, so that
// ReadWrite has a single value to transfer in either direction.
class BookChapter final : public CPMUnknown<IBookChapter> {
public:
  explicit BookChapter(IPMUnknown* boss) : CPMUnknown(boss) {}

  IDFile GetDocumentFile() const override { return IDFile(path_.GetWString()); }
  void SetDocumentFile(const IDFile& file) override {
    // Called while path_ still holds the old value, ahead of the change.
    PreDirty();
    path_ = PMString(file.GetFullPath());
  }

  void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferString(path_); }

private:
  PMString path_;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(BookChapter, kBookChapterImpl);

}  // namespace hs
