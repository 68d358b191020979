#pragma once
// What the new-UID command makes: a database and a class.

#include "host/base/HostIDs.h"
#include "host/documents/DocumentConstants.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

class IDataBase;

// On the new-UID command (0x165).
class INewUIDCmdData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_INEWUIDCMDDATA;

  virtual void Set(IDataBase* db, ClassID boss) = 0;
  virtual IDataBase* GetDataBase() const = 0;
  virtual ClassID GetClass() const = 0;
};

}  // namespace hs
