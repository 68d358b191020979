#pragma once
// An observer of the objects a database creates.

#include "host/objects/IPMUnknown.h"

namespace hs {

class IDataBase;

// Registered with IDataBase::AddObserver. The host calls FirstNotification once at registration,
// asks GetNotificationLevel once then (and journals the answer), and calls ObjectCreated for every
// object created in the database while the observer stays registered. Creations replayed by undo
// and redo are not reported.
class IDatabaseObserver : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IDATABASEOBSERVER;

  virtual void FirstNotification(IDataBase* db) = 0;
  virtual void ObjectCreated(IDataBase* db, UID uid, ClassID boss) = 0;
  virtual int32 GetNotificationLevel() const = 0;
};

}  // namespace hs
