#pragma once
// An observer of a subject's broadcasts.

#include "host/objects/IPMUnknown.h"

namespace hs {

class ISubject;
class LazyNotificationData;

// Attached to subjects (ISubject::AttachObserver) under a protocol. A disabled observer receives
// neither regular nor lazy notifications.
class IObserver : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IOBSERVER;

  // A regular notification, delivered synchronously while the change happens. For command
  // notifications (protocol 0x1012) theChange is the command's class and changedBy its ICommand.
  virtual void Update(ClassID theChange, ISubject* subject, ProtocolID protocol, void* changedBy) = 0;
  virtual void AutoAttach() = 0;
  virtual void AutoDetach() = 0;
  virtual void SetAttachIID(PMIID iid) = 0;
  virtual PMIID GetAttachIID() const = 0;
  virtual void SetEnabled(bool16 enabled) = 0;
  virtual bool16 IsEnabled() const = 0;
  // A lazy notification, delivered after the outermost command or sequence (and again after its
  // undo and redo). data is the round's delivery copy, shared by all observers of the round.
  virtual void LazyUpdate(ISubject* subject, ProtocolID protocol, const LazyNotificationData* data) = 0;
};

}  // namespace hs
