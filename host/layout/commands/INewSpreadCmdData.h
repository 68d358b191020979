#pragma once
// What the new-spread command makes.

#include "host/base/PMPoint.h"
#include "host/base/UIDRef.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On the new-spread command (0x516): the document, how many spreads, where (-1: at the end), the
// pages per spread and the page size (width, height). The four options are accepted as the host
// takes them (-1, 0, 0, 0).
class INewSpreadCmdData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_INEWSPREADCMDDATA;

  struct Values {
    UIDRef document;
    int32 spreadCount = 1;
    int32 position = -1;
    int32 pagesPerSpread = 1;
    int32 options[4] = {-1, 0, 0, 0};
    PMPoint pageSize{612, 792};
  };

  virtual void Set(const UIDRef& document, int32 spreadCount, int32 position, int32 pagesPerSpread, int32 option1,
                   int32 option2, int32 option3, int32 option4, const PMPoint& pageSize) = 0;
  virtual const Values& Get() const = 0;
};

}  // namespace hs
