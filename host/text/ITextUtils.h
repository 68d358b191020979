#pragma once
// Questions about the text of a story.

#include "host/base/UIDRef.h"
#include "host/objects/IPMUnknown.h"
#include "host/text/TextIDs.h"

#include <vector>

namespace hs {

class ICommand;
class ITextModel;
class ITextTarget;
class UIDList;

// On the utilities (0x28A).
class ITextUtils : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITEXTUTILS;

  struct OwnedItemInfo {
    int32 position;
    UID uid;
    ClassID itemClass;
    friend bool operator==(const OwnedItemInfo&, const OwnedItemInfo&) = default;
  };

  // The owned items anchored in [start, start + length), in text order (empty for no model).
  virtual std::vector<OwnedItemInfo> CollectOwnedItems(const ITextModel* model, int32 start, int32 length) const = 0;
  // A command that threads the second frame after the first although the second's story holds
  // text (the texts are joined), with one reference for the caller.
  virtual ICommand* MakeThreadWithTextCmd(const UIDRef& first, const UIDRef& second) const = 0;
  // The graphic frames whose text frames hold the text target's selection, in thread order, in the
  // list (set to the story's database); empty without a valid text target.
  virtual void CollectSelectionFrames(const ITextTarget* target, UIDList* frames) const = 0;
};

}  // namespace hs
