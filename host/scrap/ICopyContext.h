#pragma once
// The session's context for copying objects between databases.

#include "host/objects/IPMUnknown.h"
#include "host/scrap/ScrapIDs.h"

namespace hs {

class IDataBase;

// 0x159, on the session (GetExecutionContextSession). Copies made between Begin and End belong
// to one copy from the source database into the target; the pairs nest. While a copy into a
// database is open, the copy utility's host hold (IHostCopyUtils::IsHostHold) answers true for it.
class ICopyContext : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ICOPYCONTEXT;

  virtual void BeginCopy(IDataBase* source, IDataBase* target) = 0;
  // Ends the innermost open copy; journaled ("copy") when none is open.
  virtual void EndCopy() = 0;
  virtual bool16 IsCopyingInto(const IDataBase* target) const = 0;
};

}  // namespace hs
