// Opening book files (0x10016).

#include "host/books/IBook.h"
#include "host/books/IBookContentMgr.h"
#include "host/books/IBookManager.h"
#include "host/books/IBookUtils.h"
#include "host/books/detail/BookModel.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/session/ISession.h"

namespace hs {

namespace {

// Turns a book file into a listed book: it makes the path absolute, looks for an open book of that
// file, and otherwise reads the file and builds the objects. Failures before the building step are
// refused and leave the caller's reference unset.
class BookUtils final : public CPMUnknown<IBookUtils> {
public:
  explicit BookUtils(IPMUnknown* boss) : CPMUnknown(boss) {}

  ErrorCode OpenBook(const IDFile& file, UIDRef& book) const override {
    IDataBase* db = books::SessionDataBase();
    InterfacePtr<IBookManager> manager(GetExecutionContextSession(), IID_IBOOKMANAGER);
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(file.GetPath(), ec);
    if (!db || !manager || ec) {
      layout::Refuse("open book: no session or no file");
      return kFailure;
    }
    // Comes before the reading, so an open book keeps its present chapters, even if the file on
    // disk differs.
    if (const UID open = books::FindOpenBook(path); open != kInvalidUID) {
      book = UIDRef(db, open);
      return kSuccess;
    }
    std::vector<std::filesystem::path> chapters;
    std::string error;
    // The whole file is checked before the first object is made, so a damaged one leaves no
    // half-built book behind.
    if (!books::ReadBookFile(path, chapters, error)) {
      layout::Refuse("open book: " + error);
      return kFailure;
    }
    const UID made = layout::NewObject(db, kBookBoss);
    InterfacePtr<IBook> opened(UIDRef(db, made), IID_IBOOK);
    opened->SetBookFile(IDFile(path));
    std::vector<UID> entries;
    for (const std::filesystem::path& chapter : chapters) entries.push_back(books::NewChapter(db, chapter));
    InterfacePtr<IBookContentMgr>(UIDRef(db, made), IID_IBOOKCONTENTMGR)->SetContents(entries);
    // Listing comes last: AddBook journals the path set above, and the book has its chapters by
    // then.
    manager->AddBook(opened);
    book = UIDRef(db, made);
    return kSuccess;
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(BookUtils, kBookUtilsImpl);

}  // namespace hs
