// The open books of the session (0x10001, on the session).

#include "host/books/IBook.h"
#include "host/books/IBookManager.h"
#include "host/books/detail/BookModel.h"
#include "host/database/IDataBase.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"

#include <algorithm>

namespace hs {

namespace {

// Keeps the UIDs of the opened books, not pointers, and looks the objects up in the session
// database when asked. Counting and indexing go through Books, which skips UIDs without an object,
// while adding and closing work on the raw list. Setting the current book changes no state here.
class BookManager final : public CPMUnknown<IBookManager> {
public:
  explicit BookManager(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetBookCount() const override { return static_cast<int32>(Books().size()); }

  IBook* GetNthBook(int32 index) const override {
    const std::vector<UID> books = Books();
    if (index < 0 || index >= static_cast<int32>(books.size())) return nullptr;
    InterfacePtr<IBook> book(UIDRef(books::SessionDataBase(), books[index]), IID_IBOOK);
    return book.get();  // the session database keeps the object
  }

  void AddBook(IBook* book) override {
    const UID uid = book ? GetUID(book) : kInvalidUID;
    // Searches the raw list, so a book that is gone for now still counts as listed and cannot get
    // in twice if it comes back.
    if (uid == kInvalidUID || std::find(books_.begin(), books_.end(), uid) != books_.end()) return;
    books_.push_back(uid);
    Journal::Write("book", "opened " + book->GetBookFile().GetPath().string());
  }

  void SetCurrentBook(IBook* book) override {
    Journal::Write("book", "current " + (book ? book->GetBookFile().GetPath().string() : std::string("(none)")));
  }

  void CloseBook(IBook* book) override {
    // A null book becomes the end iterator, so null and unlisted books leave by the same return.
    const auto it = book ? std::find(books_.begin(), books_.end(), GetUID(book)) : books_.end();
    if (it == books_.end()) return;
    books_.erase(it);
    Journal::Write("book", "closed " + book->GetBookFile().GetPath().string());
  }

private:
  // The listed books that still exist (an undone new-book command takes its book away).
  std::vector<UID> Books() const {
    IDataBase* db = books::SessionDataBase();
    std::vector<UID> live;
    for (UID book : books_) {
      // Without a session database the list reads as empty, but books_ itself stays untouched.
      if (db && db->IsValidUID(book)) live.push_back(book);
    }
    return live;
  }

  std::vector<UID> books_;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(BookManager, kBookManagerImpl);

}  // namespace hs
