#pragma once
// The page setup of a document.

#include "host/documents/DocumentConstants.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On a document (0x515, persistent) and on the new-document command (the setup the document is
// made from). Sizes are in points; a new setup is one US-letter page (612 x 792), not facing.
// The page count is the number of pages a new document starts with.
class IDocumentSetupPrefs : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IDOCUMENTSETUPPREFS;

  virtual PMReal GetPageWidth() const = 0;
  virtual PMReal GetPageHeight() const = 0;
  virtual bool16 IsFacingPages() const = 0;
  virtual int32 GetPageCount() const = 0;
  virtual void SetPageSize(PMReal width, PMReal height) = 0;
  virtual void SetFacingPages(bool16 facing) = 0;
  virtual void SetPageCount(int32 count) = 0;
};

}  // namespace hs
