#pragma once
// The host's document utilities: the file handler and writing a copy.

#include "host/base/IDFile.h"
#include "host/base/UIDRef.h"
#include "host/documents/DocumentConstants.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

class IDocFileHandler;

// A utility interface (0x15F; UtilsBoss::QueryUtils).
class IDocumentUtils : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IDOCUMENTUTILS;

  // The file handler of the document, with one reference for the caller.
  virtual IDocFileHandler* QueryDocFileHandler(const UIDRef& document) = 0;
  // Writes the document to another file, which the host's save dialog answers (see
  // DocumentManager::SaveACopy); the document keeps its own file. Signals 0xE14 before, 0xE16 after.
  virtual ErrorCode DoSaveACopy(const UIDRef& document, int32 uiFlags = 0) = 0;
  // The same to a given file.
  virtual ErrorCode DoSaveACopy(const UIDRef& document, const IDFile& target) = 0;
};

}  // namespace hs
