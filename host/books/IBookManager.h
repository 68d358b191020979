#pragma once
// The open books of the session.

#include "host/books/BookIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

class IBook;

// On the session (0x10001): the books open in the session, in the order they were opened. Books
// are objects of the session database; a book is listed once.
class IBookManager : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IBOOKMANAGER;

  virtual int32 GetBookCount() const = 0;
  // The book at the index (no reference added); null outside the list.
  virtual IBook* GetNthBook(int32 index) const = 0;
  // Lists a book (one made by the new-book command); a listed book stays listed once.
  virtual void AddBook(IBook* book) = 0;
  // The book the user works on: journaled ("book") only.
  virtual void SetCurrentBook(IBook* book) = 0;
  // Closes the book: it leaves the list (its file stays as last saved).
  virtual void CloseBook(IBook* book) = 0;
};

}  // namespace hs
