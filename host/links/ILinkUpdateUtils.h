#pragma once
// Updating, relinking and embedding links.

#include "host/base/URI.h"
#include "host/base/UIDList.h"
#include "host/links/LinkIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// A utility interface (0x8C57). Update, relink and embed each run a command of class 0x8C56
// whose item list holds the links; update and relink then raise the link signal 0x8C1C with the
// links they changed.
class ILinkUpdateUtils : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ILINKUPDATEUTILS;

  // True for a linked (not embedded) link whose file exists.
  virtual bool16 CanUpdateLink(const UIDRef& link) const = 0;
  // Takes each file's time and size as the links' new stamps (status 1); 0 on success, else the
  // error of the command (nothing changed). The flag and options are accepted as the host takes
  // them.
  virtual ErrorCode UpdateLinks(const UIDList& links, bool16 flag, int32 options) = 0;
  // True for a link of placed content.
  virtual bool16 CanRelinkLink(const UIDRef& link) const = 0;
  // Points the link's content at the URI's file: the content gets a new link (newLink) to the
  // resource of that URI, the old link goes, and the content is no longer embedded. 0 on success;
  // on failure newLink is kInvalidUID and nothing changed.
  virtual ErrorCode RelinkLink(const UIDRef& link, const URI& uri, UID* newLink) = 0;
  // Embeds the link's file into the document (the bytes as they are now); 0 on success.
  virtual ErrorCode EmbedLink(const UIDRef& link) = 0;
};

}  // namespace hs
