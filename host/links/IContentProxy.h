#pragma once
// The screen proxy of placed content.

#include "host/links/LinkIDs.h"
#include "host/objects/IPMUnknown.h"

#include <vector>

namespace hs {

// On placed content, persistent: a small PNG of what the content shows, made from its file when
// it is placed, updated or relinked. The document keeps it, so content whose linked file is not
// where the link says (a document opened on another machine, or after its folder was removed) is
// still drawn on screen and in exports, from the proxy. Empty for content the host does not
// draw (EPS).
class IContentProxy : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ICONTENTPROXY;

  virtual const std::vector<uchar>& GetPng() const = 0;
  virtual void SetPng(std::vector<uchar> png) = 0;
};

}  // namespace hs
