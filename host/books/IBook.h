#pragma once
// A book: a file that lists documents as chapters.

#include "host/base/IDFile.h"
#include "host/books/BookIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On a book (0x10002), persistent: its file. The file is UTF-8 text: the line "HSBOOK 1", then
// one absolute chapter document path per line.
class IBook : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IBOOK;

  virtual IDFile GetBookFile() const = 0;
  virtual void SetBookFile(const IDFile& file) = 0;
};

}  // namespace hs
