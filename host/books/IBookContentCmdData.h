#pragma once
// What the chapter commands work on.

#include "host/base/IDFile.h"
#include "host/base/K2Vector.h"
#include "host/base/UIDList.h"
#include "host/books/BookIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// Command data of the chapter commands (0x10008): the book's file, document files (to make
// chapters of) and chapters (to add or remove).
class IBookContentCmdData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IBOOKCONTENTCMDDATA;

  virtual void SetTargetBook(const IDFile& bookFile) = 0;
  virtual IDFile GetTargetBook() const = 0;
  virtual void SetContentFiles(const K2Vector<IDFile>& files) = 0;
  virtual K2Vector<IDFile> GetContentFiles() const = 0;
  virtual void SetContentList(const UIDList& chapters) = 0;
  virtual UIDList GetContentList() const = 0;
};

}  // namespace hs
