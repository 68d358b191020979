#pragma once
// The host's subject implementation.

#include "host/framework/CPMUnknown.h"
#include "host/notify/ISubject.h"

#include <vector>

namespace hs {

class Boss;

// The subject on the host's bosses (implementation kSubjectImpl). Every live subject is known,
// so that the observers of a dying boss can be dropped from all of them.
class Subject final : public CPMUnknown<ISubject> {
public:
  explicit Subject(IPMUnknown* boss);
  ~Subject() override;

  void AttachObserver(IObserver* observer, ProtocolID protocol, PMIID observerIID, AttachmentKind kind) override;
  void DetachObserver(IObserver* observer, ProtocolID protocol, PMIID observerIID, AttachmentKind kind) override;
  bool16 IsAttached(IObserver* observer, ProtocolID protocol, PMIID observerIID, AttachmentKind kind) const override;
  void Change(ClassID theChange, ProtocolID protocol, void* changedBy) override;
  void ModelChange(ClassID theChange, ProtocolID protocol, void* changedBy, LazyNotificationData* data) override;

  // Delivers one lazy round: LazyUpdate of every enabled lazy observer of the protocol.
  void DeliverLazy(ProtocolID protocol, const LazyNotificationData* data);

  // Drops the attachments of observers living on the boss, on every subject.
  static void ForgetObserverBoss(const Boss* boss);

private:
  struct Attachment {
    IObserver* observer;
    const Boss* observerBoss;
    ProtocolID protocol;
    PMIID observerIID;
    bool lazy;
  };

  bool Has(IObserver* observer, ProtocolID protocol, PMIID observerIID, bool lazy) const;
  void Add(IObserver* observer, ProtocolID protocol, PMIID observerIID, bool lazy);
  void Remove(IObserver* observer, ProtocolID protocol, PMIID observerIID, bool lazy);
  std::string Describe() const;

  std::vector<Attachment> attachments_;
};

}  // namespace hs
