#pragma once
// The base of observer implementations.

#include "host/framework/CPMUnknown.h"
#include "host/notify/IObserver.h"

namespace hs {

// An enabled observer that ignores every notification; subclasses override what they handle.
// The attach IID (default 0x11A) is the IID under which the observer attaches itself.
class CObserver : public CPMUnknown<IObserver> {
public:
  explicit CObserver(IPMUnknown* boss, PMIID attachIID = IID_IOBSERVER) : CPMUnknown(boss), attachIID_(attachIID) {}

  void Update(ClassID theChange, ISubject* subject, ProtocolID protocol, void* changedBy) override {}
  void AutoAttach() override {}
  void AutoDetach() override {}
  void SetAttachIID(PMIID iid) override { attachIID_ = iid; }
  PMIID GetAttachIID() const override { return attachIID_; }
  void SetEnabled(bool16 enabled) override { enabled_ = enabled != kFalse; }
  bool16 IsEnabled() const override { return enabled_ ? kTrue : kFalse; }
  void LazyUpdate(ISubject* subject, ProtocolID protocol, const LazyNotificationData* data) override {}

private:
  PMIID attachIID_;
  bool enabled_ = true;
};

}  // namespace hs
