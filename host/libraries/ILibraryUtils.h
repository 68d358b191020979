#pragma once
// Opening library files.

#include "host/base/IDFile.h"
#include "host/base/UIDRef.h"
#include "host/libraries/LibraryIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// A utility interface (0x9809).
class ILibraryUtils : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ILIBRARYUTILS;

  // Opens the library file (the stand-in's document file of kind library): the library object
  // (the root of its own database) in library, listed in the open-library list and the panel
  // service. A file already open gives its library again. 0 on success; an unreadable or damaged
  // file, or a document file, gives an error (global error set, journaled) and opens nothing. The
  // file is read whole and no handle stays open.
  virtual ErrorCode OpenLibrary(const IDFile& file, UIDRef* library) = 0;
};

}  // namespace hs
