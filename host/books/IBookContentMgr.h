#pragma once
// The chapters of a book.

#include "host/books/BookIDs.h"
#include "host/objects/IPMUnknown.h"

#include <vector>

namespace hs {

// On a book (0x10004), persistent: the chapter UIDs in book order.
class IBookContentMgr : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IBOOKCONTENTMGR;

  virtual int32 GetContentCount() const = 0;
  // kInvalidUID outside the list.
  virtual UID GetNthContent(int32 index) const = 0;
  virtual std::vector<UID> GetContents() const = 0;
  // The host's bookkeeping (the chapter commands).
  virtual void SetContents(const std::vector<UID>& chapters) = 0;
};

}  // namespace hs
