#pragma once
// A link: placed content and the resource it was placed from.

#include "host/links/LinkIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On links (0x8C3C), persistent.
class ILink : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ILINK;

  virtual UID GetResource() const = 0;
  virtual UID GetObject() const = 0;
  // kLinkStatusNormal, or kLinkStatusOutOfDate when the file's time or size changed since the
  // link was made or last updated (a missing file keeps the status it had).
  virtual int32 GetStatus() const = 0;
  // Brings the link up to date with its file (see ILinkUpdateUtils::UpdateLinks); 0 on success.
  // The flag and options are accepted as the host takes them; link is this link's UID.
  virtual ErrorCode Update(bool16 flag, int32 options, UID link) = 0;

  // The host's bookkeeping: the resource, the object and the file's time and size when the link
  // was made or updated (-1, -1 for none).
  virtual void Set(UID resource, UID object) = 0;
  virtual void SetStamp(int64 time, int64 size) = 0;
  virtual int64 GetStampTime() const = 0;
  virtual int64 GetStampSize() const = 0;
};

}  // namespace hs
