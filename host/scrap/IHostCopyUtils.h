#pragma once
// The host's internal copies.

#include "host/objects/IPMUnknown.h"
#include "host/scrap/ScrapIDs.h"

namespace hs {

class IDataBase;

// A utility interface (0x16102).
class IHostCopyUtils : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IHOSTCOPYUTILS;

  // True while the host copies objects into the database internally (scrap copy and paste,
  // duplicate, page duplication); false for every other database and at every other time.
  virtual bool16 IsHostHold(const IDataBase* db) const = 0;
  // Copies the object with everything below it (and the stories and links it shows) into the
  // target database, outside any hierarchy; the copy's UID, kInvalidUID when it cannot be copied.
  virtual UID CopyObjectIntoDatabase(IDataBase* source, UID object, IDataBase* target) = 0;
};

}  // namespace hs
