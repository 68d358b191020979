#pragma once
// The page items on the scrap.

#include "host/base/UIDList.h"
#include "host/objects/IPMUnknown.h"
#include "host/scrap/ScrapIDs.h"

namespace hs {

class IDataBase;

// On the session's page-item scrap handler (0xF03). The scrap is a database of its own whose
// root holds the copied items as its children.
class IPageItemScrapData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IPAGEITEMSCRAPDATA;

  virtual UIDRef GetRootNode() const = 0;
  // The copied items, in the order they were copied.
  virtual UIDList GetItemList() const = 0;
  virtual bool16 IsEmpty() const = 0;
  // Drops everything on the scrap: a fresh, empty scrap database.
  virtual void Clear() = 0;
};

}  // namespace hs
