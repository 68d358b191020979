// A link (0x8C3C, persistent).
//
// Stored form: resource UID, object UID (uint32 each), then the file's time and size at the
// stamp (int64 each).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/links/IEmbeddedContent.h"
#include "host/links/ILink.h"
#include "host/links/ILinkUpdateUtils.h"
#include "host/links/detail/ContentFiles.h"
#include "host/links/detail/LinkModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/streams/IPMStream.h"

namespace hs {

namespace {

// Ties a link resource to the placed object that shows it, and remembers the time and size
// recorded for the file at the last stamp. GetStatus compares that stamp with the file as it is
// now. Update changes no field itself but passes a list holding just this link to the link update
// utility.
class Link final : public CPMUnknown<ILink> {
public:
  explicit Link(IPMUnknown* boss) : CPMUnknown(boss) {}

  UID GetResource() const override { return resource_; }
  UID GetObject() const override { return object_; }

  int32 GetStatus() const override {
    InterfacePtr<IEmbeddedContent> embedded(UIDRef(GetDataBase(), object_), IID_IEMBEDDEDCONTENT);
    // Embedded content carries its own bytes, so a changed file on disk does not make the link out
    // of date.
    if (embedded && embedded->IsEmbedded()) return kLinkStatusNormal;
    int64 time = 0, size = 0;
    // A file whose stamp cannot be read counts as normal here; whether the file is missing is a
    // separate question, answered by the link manager's GetResourceState.
    if (!links::FileStamp(links::ResourcePath(GetDataBase(), resource_), time, size)) return kLinkStatusNormal;
    // Any difference counts, an older file as well as a newer one: a stamp of time 500 and size 20
    // against a file of time 400 and size 20 gives kLinkStatusOutOfDate.
    return time == time_ && size == size_ ? kLinkStatusNormal : kLinkStatusOutOfDate;
  }

  ErrorCode Update(bool16 flag, int32 options, UID) override {
    InterfacePtr<ILinkUpdateUtils> utils(UtilsBoss::QueryUtils<ILinkUpdateUtils>());
    UIDList links(GetDataBase());
    links.Append(GetUIDRef().GetUID());
    return utils ? utils->UpdateLinks(links, flag, options) : kFailure;
  }

  void Set(UID resource, UID object) override {
    PreDirty();
    resource_ = resource;
    object_ = object;
  }
  void SetStamp(int64 time, int64 size) override {
    PreDirty();
    time_ = time;
    size_ = size;
  }
  int64 GetStampTime() const override { return time_; }
  int64 GetStampSize() const override { return size_; }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    stream->XferUInt32(resource_);
    stream->XferUInt32(object_);
    stream->XferInt64(time_);
    stream->XferInt64(size_);
  }

private:
  UID resource_ = kInvalidUID;
  UID object_ = kInvalidUID;
  // Stays -1 until SetStamp runs or a stored link is read. A real file size is never negative, so
  // a link that was never stamped does not match its file.
  int64 time_ = -1;
  int64 size_ = -1;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(Link, kLinkImpl);

}  // namespace hs
