#pragma once
// What the new-book command makes.

#include "host/base/IDFile.h"
#include "host/books/BookIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// Command data of the new-book command (0x10007): the book's file.
class INewBookCmdData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_INEWBOOKCMDDATA;

  virtual void SetBookFile(const IDFile& file) = 0;
  virtual IDFile GetBookFile() const = 0;
};

}  // namespace hs
