#pragma once
// Data that travels with a lazy notification.

#include "host/base/HostTypes.h"

namespace hs {

// A plug-in's payload of a lazy broadcast (ISubject::ModelChange). The host keeps the object
// handed to the broadcast with the undo step and deletes it with the step. For every delivery
// round (after the command, after its undo, after its redo) the host asks it once for a delivery
// copy, hands that copy to every lazy observer of the round and deletes it afterwards. Only the
// copy hook and the destructor are called by the host.
class LazyNotificationData {
public:
  LazyNotificationData() = default;
  LazyNotificationData(const LazyNotificationData&) = delete;
  LazyNotificationData& operator=(const LazyNotificationData&) = delete;

  virtual void Prepare() {}
  // A new object for one delivery round; isUndo is kTrue for the round after an undo. May answer
  // null, which the observers then receive.
  virtual LazyNotificationData* CreateDeliveryCopy(bool16 isUndo) { return nullptr; }
  virtual void Delivered() {}
  // The host never merges broadcasts.
  virtual bool16 CanMerge(const LazyNotificationData* other) const { return kFalse; }
  virtual ~LazyNotificationData() = default;
  virtual void Reset() {}
};

}  // namespace hs
