#pragma once
// The links the links panel has selected.

#include "host/base/UIDList.h"
#include "host/links/LinkIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// A utility interface (0x20605). The stand-in has no links panel: the selection is whatever was
// set last (tests set it).
class ILinksPanelUtils : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ILINKSPANELUTILS;

  virtual UIDList GetSelectedLinks() const = 0;
  virtual void SetSelectedLinks(const UIDList& links) = 0;
};

}  // namespace hs
