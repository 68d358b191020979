#pragma once
// What the place-in-frame command places where.

#include "host/links/LinkIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

class IDataBase;

// On the place-in-frame command (0x730A).
class IPlaceInFrameCmdData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IPLACEINFRAMECMDDATA;

  // The database, the frame, the loaded item to place and a flag the host accepts.
  virtual void Set(IDataBase* db, UID frame, UID item, bool16 flag) = 0;
  virtual IDataBase* GetDataBase() const = 0;
  virtual UID GetFrame() const = 0;
  virtual UID GetItem() const = 0;
};

}  // namespace hs
