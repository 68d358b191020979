#pragma once
// The libraries open in the application.

#include "host/base/IDFile.h"
#include "host/base/UIDRef.h"
#include "host/libraries/LibraryIDs.h"
#include "host/objects/IPMUnknown.h"

#include <memory>

namespace hs {

class DataBase;

// On the application (0x9823): the open libraries in the order they were opened.
class ILibraryList : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ILIBRARYLIST;

  virtual int32 GetLibraryCount() const = 0;
  // The library object; the null reference outside the list.
  virtual UIDRef GetNthLibrary(int32 index) const = 0;

  // The host's bookkeeping: the list owns the libraries' databases.
  virtual UIDRef Add(std::unique_ptr<DataBase> library) = 0;
  // The open library whose database was opened from the file; the null reference when none.
  virtual UIDRef Find(const IDFile& file) const = 0;
  // Saves the library to its file when it changed, then closes its database; false (library kept
  // open) when it is not in the list or cannot be saved.
  virtual bool16 Close(const UIDRef& library) = 0;
};

}  // namespace hs
