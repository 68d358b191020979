#pragma once
// The text a text source covers.

#include "host/base/UIDRef.h"
#include "host/hyperlinks/HyperlinkIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On text sources (0x13529), persistent: the story and the range. Text edits move the range as
// they move a marker: text inserted at or before its start moves it, text inserted at its end
// stays outside, deleted text shrinks it.
class IHyperlinkSourceRangeData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IHYPERLINKSOURCERANGEDATA;

  virtual UID GetStoryUID() const = 0;
  // The reference SBOSRefInstantiate turns into the text range (0xCA10), and its kind.
  virtual UIDRef GetRangeRef() const = 0;
  virtual int32 GetRangeKind() const = 0;

  virtual int32 GetStart() const = 0;
  virtual int32 GetLength() const = 0;
  virtual void Set(UID story, int32 start, int32 length) = 0;
};

}  // namespace hs
