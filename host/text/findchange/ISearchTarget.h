#pragma once
// Where the next change-all searches.

#include "host/base/UIDRef.h"
#include "host/objects/IPMUnknown.h"
#include "host/text/TextIDs.h"

namespace hs {

// A range of one story's text.
struct SearchScope {
  UIDRef story;
  int32 start = 0;
  int32 end = 0;
};

// On the session workspace (0x8409): the scope a text walker was initialised with; the
// change-all command searches it and then clears it.
class ISearchTarget : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISEARCHTARGET;
  virtual bool16 HasTarget() const = 0;
  virtual const SearchScope& GetScope() const = 0;
  virtual void SetScope(const SearchScope& scope) = 0;
  virtual void Clear() = 0;
};

}  // namespace hs
