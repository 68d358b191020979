#pragma once
// The broadcaster of changes of a host object.

#include "host/objects/IPMUnknown.h"

namespace hs {

class IObserver;
class LazyNotificationData;

// The subject (0x119) of a document, a document workspace, the session workspace or a story.
// There is at most one attachment per (observer, protocol, observer IID, kind): attaching twice
// is harmless, and a detach followed by an attach leaves one. Observers are not owned; an
// observer whose boss dies is dropped.
class ISubject : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISUBJECT;

  enum AttachmentKind : int32 {
    kRegularAttachment = 0,
    kLazyAttachment = 1,
    kBothAttachments = 2,
  };

  virtual void AttachObserver(IObserver* observer, ProtocolID protocol, PMIID observerIID = IID_IOBSERVER,
                              AttachmentKind kind = kRegularAttachment) = 0;
  virtual void DetachObserver(IObserver* observer, ProtocolID protocol, PMIID observerIID = IID_IOBSERVER,
                              AttachmentKind kind = kRegularAttachment) = 0;
  // For kBothAttachments: true only when both attachments exist.
  virtual bool16 IsAttached(IObserver* observer, ProtocolID protocol, PMIID observerIID = IID_IOBSERVER,
                            AttachmentKind kind = kRegularAttachment) const = 0;

  // Regular broadcast: Update of every enabled regular observer of the protocol, now.
  virtual void Change(ClassID theChange, ProtocolID protocol, void* changedBy = nullptr) = 0;
  // A model change: the regular broadcast now, and a lazy one (with data, which the host then
  // owns) after the outermost command or sequence succeeds; outside a command, at once.
  virtual void ModelChange(ClassID theChange, ProtocolID protocol, void* changedBy = nullptr,
                           LazyNotificationData* data = nullptr) = 0;
};

}  // namespace hs
