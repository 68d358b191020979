/*
 * Keeps the attachments of observers to a subject and broadcasts changes to them, regular ones at
 * once and lazy ones when a queued round is delivered. An attachment of both kinds is two records
 * that differ only in the lazy flag. Two process-wide tables stand beside the records: the live
 * subjects, and a count of attachments per observer boss. The count has to move with the records,
 * because ForgetObserverBoss relies on it to skip the search.
 */
#include "host/notify/Subject.h"

#include "host/commands/CommandProcessor.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/notify/IObserver.h"
#include "host/notify/LazyNotificationData.h"
#include "host/objects/Boss.h"
#include "host/base/MainThread.h"
#include "host/journal/PlugInCall.h"

#include <algorithm>
#include <unordered_map>

namespace hs {

namespace {

std::vector<Subject*>& LiveSubjects() {
  static std::vector<Subject*> subjects;
  return subjects;
}

// How many attachments of live subjects each observer's boss has: a boss that dies without any
// (every command, most objects) has nothing to look for in the subjects.
std::unordered_map<const Boss*, std::size_t>& AttachedBosses() {
  static std::unordered_map<const Boss*, std::size_t> bosses;
  return bosses;
}

// An observer attached once as kBothAttachments counts 2 for its boss. Removing both records
// brings the count to 0 and erases the entry, so a boss found in the map has at least one
// attachment.
void Detached(const Boss* boss) {
  auto found = AttachedBosses().find(boss);
  if (found != AttachedBosses().end() && --found->second == 0) AttachedBosses().erase(found);
}

std::string DescribeObserver(IObserver* observer, PMIID observerIID) {
  return ToHex(observerIID) + " of " + ToHex(GetClass(observer));
}

}  // namespace

Subject::Subject(IPMUnknown* boss) : CPMUnknown(boss) { LiveSubjects().push_back(this); }

Subject::~Subject() {
  // The records go with the subject, so their share of the counts has to be given back here.
  for (const Attachment& attachment : attachments_) Detached(attachment.observerBoss);
  std::erase(LiveSubjects(), this);
}

void Subject::ForgetObserverBoss(const Boss* boss) {
  if (!AttachedBosses().count(boss)) return;
  for (Subject* subject : LiveSubjects())
    std::erase_if(subject->attachments_, [boss](const Attachment& a) { return a.observerBoss == boss; });
  // The records above were erased without Detached, so the whole count is dropped in one step.
  AttachedBosses().erase(boss);
}

std::string Subject::Describe() const {
  UIDRef ref = GetUIDRef();
  return ToHex(GetClass(fBoss)) + (ref.IsNull() ? std::string() : " uid " + std::to_string(ref.GetUID()));
}

bool Subject::Has(IObserver* observer, ProtocolID protocol, PMIID observerIID, bool lazy) const {
  return std::any_of(attachments_.begin(), attachments_.end(), [&](const Attachment& a) {
    return a.observer == observer && a.protocol == protocol && a.observerIID == observerIID && a.lazy == lazy;
  });
}

void Subject::Add(IObserver* observer, ProtocolID protocol, PMIID observerIID, bool lazy) {
  if (Has(observer, protocol, observerIID, lazy)) return;
  attachments_.push_back({observer, Boss::FromInterface(observer), protocol, observerIID, lazy});
  // A boss seen for the first time starts from the zero that operator[] creates, so its count
  // becomes 1.
  ++AttachedBosses()[attachments_.back().observerBoss];
}

void Subject::Remove(IObserver* observer, ProtocolID protocol, PMIID observerIID, bool lazy) {
  std::erase_if(attachments_, [&](const Attachment& a) {
    const bool match = a.observer == observer && a.protocol == protocol && a.observerIID == observerIID && a.lazy == lazy;
    if (match) Detached(a.observerBoss);
    return match;
  });
}

void Subject::AttachObserver(IObserver* observer, ProtocolID protocol, PMIID observerIID, AttachmentKind kind) {
  MainThread::Check("ISubject::AttachObserver");
  if (!observer) return;
  if (kind != kLazyAttachment) Add(observer, protocol, observerIID, false);
  // kBothAttachments passes both tests and adds two records; the other two kinds each pass one.
  if (kind != kRegularAttachment) Add(observer, protocol, observerIID, true);
}

void Subject::DetachObserver(IObserver* observer, ProtocolID protocol, PMIID observerIID, AttachmentKind kind) {
  MainThread::Check("ISubject::DetachObserver");
  // A null observer needs no test here: AttachObserver never stores one, so nothing matches.
  if (kind != kLazyAttachment) Remove(observer, protocol, observerIID, false);
  if (kind != kRegularAttachment) Remove(observer, protocol, observerIID, true);
}

bool16 Subject::IsAttached(IObserver* observer, ProtocolID protocol, PMIID observerIID, AttachmentKind kind) const {
  bool regular = Has(observer, protocol, observerIID, false);
  bool lazy = Has(observer, protocol, observerIID, true);
  bool attached = kind == kRegularAttachment ? regular : kind == kLazyAttachment ? lazy : (regular && lazy);
  return attached ? kTrue : kFalse;
}

void Subject::Change(ClassID theChange, ProtocolID protocol, void* changedBy) {
  MainThread::Check("ISubject::Change");
  // Update may attach or detach observers and so change attachments_, hence the loop over a copy.
  // An observer attached during the round waits for the next broadcast.
  std::vector<Attachment> snapshot = attachments_;
  for (const Attachment& a : snapshot) {
    // Has looks in the current list, so an observer detached or forgotten earlier in this round is
    // skipped. It only compares the copied pointer, which may be stale by now, and does not call
    // through it.
    if (a.lazy || a.protocol != protocol || !Has(a.observer, a.protocol, a.observerIID, false)) continue;
    bool16 enabled = kFalse;
    // An IsEnabled that throws counts as disabled.
    if (!CallPlugIn("IObserver::IsEnabled", [&] { enabled = a.observer->IsEnabled(); }) || !enabled) continue;
    Journal::Write("notify", ToHex(protocol) + " change " + ToHex(theChange) + " regular on " + Describe() + " to " +
                                 DescribeObserver(a.observer, a.observerIID));
    CallPlugIn("IObserver::Update", [&] { a.observer->Update(theChange, this, protocol, changedBy); });
  }
}

void Subject::ModelChange(ClassID theChange, ProtocolID protocol, void* changedBy, LazyNotificationData* data) {
  // The regular round runs to its end first, so a ModelChange made inside an observer's Update
  // reaches QueueLazy before this one.
  Change(theChange, protocol, changedBy);
  CommandProcessor::Running()->QueueLazy(this, theChange, protocol, data);
}

void Subject::DeliverLazy(ProtocolID protocol, const LazyNotificationData* data) {
  std::vector<Attachment> snapshot = attachments_;
  for (const Attachment& a : snapshot) {
    // The same copy and recheck as in Change, for the lazy records. Whether an observer is enabled
    // is asked at delivery, so one disabled since the change was queued gets nothing.
    if (!a.lazy || a.protocol != protocol || !Has(a.observer, a.protocol, a.observerIID, true)) continue;
    bool16 enabled = kFalse;
    if (!CallPlugIn("IObserver::IsEnabled", [&] { enabled = a.observer->IsEnabled(); }) || !enabled) continue;
    Journal::Write("notify", ToHex(protocol) + " lazy on " + Describe() + " to " + DescribeObserver(a.observer, a.observerIID));
    CallPlugIn("IObserver::LazyUpdate", [&] { a.observer->LazyUpdate(this, protocol, data); });
  }
}

HS_REGISTER_IMPLEMENTATION(Subject, kSubjectImpl);

}  // namespace hs
