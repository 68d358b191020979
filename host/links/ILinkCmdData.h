#pragma once
// What the link command does.

#include "host/base/URI.h"
#include "host/links/LinkIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On the link command (0x8C56): update the links of its item list, relink its one link to the
// URI, or embed its one link's file.
class ILinkCmdData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ILINKCMDDATA;
  enum Action : int32 { kUpdate = 0, kRelink = 1, kEmbed = 2 };

  virtual void Set(Action action, const URI& uri = URI()) = 0;
  virtual Action GetAction() const = 0;
  virtual URI GetURI() const = 0;
  // After a relink: the new link.
  virtual void SetNewLink(UID link) = 0;
  virtual UID GetNewLink() const = 0;
};

}  // namespace hs
