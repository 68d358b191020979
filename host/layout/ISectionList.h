#pragma once
// The page-numbering sections of a document.

#include "host/base/PMString.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On the document, persistent. A section starts at a page and runs to the next section's first
// page. Fixtures set them; a section whose first page is gone has no effect.
class ISectionList : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISECTIONLIST;

  enum NumberingStyle : int32 { kArabic = 0, kRomanUpper = 1, kRomanLower = 2 };

  struct Section {
    UID startPage = kInvalidUID;
    int32 startNumber = 1;
    NumberingStyle style = kArabic;
    PMString prefix;
  };

  // Replaces a section that starts at the same page.
  virtual void SetSection(const Section& section) = 0;
  virtual int32 GetSectionCount() const = 0;
  virtual Section GetNthSection(int32 index) const = 0;
};

}  // namespace hs
