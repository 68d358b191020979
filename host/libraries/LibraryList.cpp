// The libraries open in the application (0x9823); it owns their databases.

#include "host/database/DataBase.h"
#include "host/documents/file/DocumentFile.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/libraries/ILibraryList.h"

#include <vector>

namespace hs {

namespace {

// Keeps the open libraries' databases in opening order and hands out references to their root
// objects. Adding takes ownership, and closing saves where needed and then destroys the database.
// References to a library therefore must not be used once it is closed, and later libraries move
// down one index.
class LibraryList final : public CPMUnknown<ILibraryList> {
public:
  explicit LibraryList(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetLibraryCount() const override { return static_cast<int32>(libraries_.size()); }
  UIDRef GetNthLibrary(int32 index) const override {
    if (index < 0 || index >= GetLibraryCount()) return UIDRef();
    DataBase* db = libraries_[static_cast<std::size_t>(index)].get();
    return UIDRef(db, db->GetRootUID());
  }

  UIDRef Add(std::unique_ptr<DataBase> library) override {
    libraries_.push_back(std::move(library));
    return GetNthLibrary(GetLibraryCount() - 1);
  }

  UIDRef Find(const IDFile& file) const override {
    for (int32 i = 0; i < GetLibraryCount(); ++i) {
      const IDFile* from = libraries_[static_cast<std::size_t>(i)]->GetOpenedFromFile();
      // Databases that were not opened from a file are passed over; the others match on equal
      // paths.
      if (from && from->GetPath() == file.GetPath()) return GetNthLibrary(i);
    }
    return UIDRef();
  }

  bool16 Close(const UIDRef& library) override {
    for (auto it = libraries_.begin(); it != libraries_.end(); ++it) {
      if (it->get() != library.GetDataBase()) continue;
      DataBase& db = **it;
      if (db.IsModified() && db.GetSysFile()) {
        std::string error;
        const auto bytes = DocumentFile::Write(DocumentFile::Capture(db, DocumentFile::Kind::kLibrary));
        // A failed write returns before the entry is removed, so the library stays open with its
        // changes in memory.
        if (!DocumentFile::WriteToFile(*db.GetSysFile(), bytes, error)) {
          Journal::Write("library", "cannot save " + db.GetSysFile()->GetPath().string() + ": " + error);
          return kFalse;
        }
      }
      // Must come before the erase, which destroys the database that db refers to.
      Journal::Write("library", "close " + (db.GetSysFile() ? db.GetSysFile()->GetPath().filename().string() : std::string()));
      // Erasing invalidates the iterator, so the loop is left right away.
      libraries_.erase(it);
      return kTrue;
    }
    return kFalse;
  }

private:
  std::vector<std::unique_ptr<DataBase>> libraries_;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(LibraryList, kLibraryListImpl);

}  // namespace hs
