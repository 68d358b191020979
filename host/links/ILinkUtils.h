#pragma once
// Link questions about page items.

#include "host/base/IDFile.h"
#include "host/base/URI.h"
#include "host/base/UIDRef.h"
#include "host/links/LinkIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// A utility interface (0x8C4D).
class ILinkUtils : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ILINKUTILS;

  // The first link of the item: of placed content itself, or of a frame's content. kInvalidUID
  // when none.
  virtual UID GetLink(const UIDRef& item) const = 0;
  // The file the content (or a frame's content) was placed from; an empty file when it has no
  // link.
  virtual IDFile GetFileOfContent(const UIDRef& item) const = 0;
  // True when the content (or a frame's content) is embedded in the document.
  virtual bool16 IsEmbedded(const UIDRef& item) const = 0;
  // Writes the embedded bytes of the content (or a frame's content) to the file: 0 on success,
  // non-zero when it is not embedded or the file cannot be written.
  virtual ErrorCode WriteEmbeddedContent(const UIDRef& item, const IDFile& file) const = 0;
  // The file URL of the file; false for an empty file.
  virtual bool16 IDFileToURI(const IDFile& file, URI& uri) const = 0;
};

}  // namespace hs
