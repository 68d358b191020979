#pragma once
// The base of database-observer implementations.

#include "host/database/IDatabaseObserver.h"
#include "host/framework/CPMUnknown.h"

namespace hs {

// Ignores every notification and answers level 0; subclasses override what they need.
class CDatabaseObserver : public CPMUnknown<IDatabaseObserver> {
public:
  explicit CDatabaseObserver(IPMUnknown* boss) : CPMUnknown(boss) {}

  void FirstNotification(IDataBase* db) override {}
  void ObjectCreated(IDataBase* db, UID uid, ClassID boss) override {}
  int32 GetNotificationLevel() const override { return 0; }
};

}  // namespace hs
