#pragma once
// The pages of a document in page order, and their page strings.

#include "host/base/PMString.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On the document (0x52C): the pages of its spreads (not of its master spreads), spread by
// spread. A page's string is its number in its section (the section's start number plus the
// page's place in the section) in the section's numbering style; with includeSectionPrefix the
// section's prefix comes first. A document without sections numbers its pages 1, 2, ... in arabic
// figures.
class IPageList : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IPAGELIST;

  virtual int32 GetPageCount() const = 0;
  // kInvalidUID outside 0..count-1.
  virtual UID GetNthPageUID(int32 index) const = 0;
  // -1 when the page is not in the list.
  virtual int32 GetPageIndex(UID page) const = 0;
  // Empties the string for a page not in the list. The last three options are accepted as the
  // host takes them ((true, 0, true) and (false, 0, true) are in use); they do not change the text.
  virtual void GetPageString(UID page, PMString* string, bool16 includeSectionPrefix, bool16 option2, int32 option3,
                             bool16 option4) const = 0;
};

}  // namespace hs
