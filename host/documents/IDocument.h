#pragma once
// The document: the root object of a document's database.

#include "host/base/PMString.h"
#include "host/base/UIDRef.h"
#include "host/documents/DocumentConstants.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// The document interface (0xE02) of a document boss. Its name is the file name of the document's
// current file (or, for a converted document, of the file it was opened from), or "Untitled-N"
// for a document never saved. The read-only and converted states belong to the open document,
// not to its file contents: a test may set either; opening an older format sets converted, a save
// to a file clears it. Unsaved changes are the database's modified mark.
class IDocument : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IDOCUMENT;

  virtual PMString GetName() const = 0;
  // The document workspace (a UID object of the same database; it answers 0x2201 and a subject).
  virtual UIDRef GetDocWorkSpace() const = 0;
  virtual void SetReadOnly(bool16 readOnly) = 0;
  virtual bool16 IsModified() const = 0;
  virtual bool16 IsReadOnly() const = 0;
  virtual void SetConverted(bool16 converted) = 0;
  virtual bool16 IsConverted() const = 0;
};

}  // namespace hs
