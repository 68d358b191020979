#pragma once
// A chapter of a book: the document file it stands for.

#include "host/base/IDFile.h"
#include "host/books/BookIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On a chapter, persistent: the document's absolute path.
class IBookChapter : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IBOOKCHAPTER;

  virtual IDFile GetDocumentFile() const = 0;
  virtual void SetDocumentFile(const IDFile& file) = 0;
};

}  // namespace hs
