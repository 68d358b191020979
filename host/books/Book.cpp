// A book's file (0x10002, persistent).
//
// Stored form: the file's path (string).

#include "host/base/PMString.h"
#include "host/books/IBook.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/streams/IPMStream.h"

namespace hs {

namespace {

// Keeps the path as text and builds a new IDFile from it on each request; until a file is set,
// that IDFile is empty.
class Book final : public CPMUnknown<IBook> {
public:
  explicit Book(IPMUnknown* boss) : CPMUnknown(boss) {}

  IDFile GetBookFile() const override { return IDFile(path_.GetWString()); }
  void SetBookFile(const IDFile& file) override {
    // Precedes the change, as in BlackBoxData's Write and Remove.
    PreDirty();
    path_ = PMString(file.GetFullPath());
  }

  // The path is the whole stored form.
  void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferString(path_); }

private:
  PMString path_;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(Book, kBookImpl);

}  // namespace hs
