#pragma once
// Opening book files.

#include "host/base/IDFile.h"
#include "host/base/UIDRef.h"
#include "host/books/BookIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// A utility interface (0x10016).
class IBookUtils : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IBOOKUTILS;

  // Opens the book file and lists the book: kSuccess with the book in `book`. A book already
  // open (the same file) is given again, not opened twice. A missing or damaged file fails with
  // the global error set; nothing is opened then.
  virtual ErrorCode OpenBook(const IDFile& file, UIDRef& book) const = 0;
};

}  // namespace hs
