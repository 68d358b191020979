#pragma once
// A range of a story's text.

#include "host/hyperlinks/HyperlinkIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On text ranges made by SBOSRefInstantiate (0xCA10).
class ITextRange : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITEXTRANGE;

  virtual UID GetStoryUID() const = 0;
  virtual int32 GetStart() const = 0;
  virtual int32 GetLength() const = 0;
  virtual void Set(UID story, int32 start, int32 length) = 0;
};

}  // namespace hs
