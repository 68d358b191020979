#pragma once
// The bytes of embedded placed content.

#include "host/links/LinkIDs.h"
#include "host/objects/IPMUnknown.h"

#include <vector>

namespace hs {

// On placed content, persistent: the file's bytes once the content is embedded in the document.
class IEmbeddedContent : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IEMBEDDEDCONTENT;

  virtual bool16 IsEmbedded() const = 0;
  virtual const std::vector<uchar>& GetBytes() const = 0;
  virtual void Embed(std::vector<uchar> bytes) = 0;
  virtual void Unembed() = 0;
};

}  // namespace hs
