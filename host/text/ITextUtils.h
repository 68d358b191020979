#pragma once
// Questions about the text of a story.

#include "host/base/UIDRef.h"
#include "host/objects/IPMUnknown.h"
#include "host/text/TextIDs.h"

#include <vector>

namespace hs {

class ICommand;
class IDataBase;
class IFrameList;
class ITextModel;
class ITextTarget;
class UIDList;
class ITextScanner;
class PMString;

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

  // The font family name (of the family UID the font family attribute, class 0x1B2B, names in
  // db) and the style name (of the font style attribute, class 0x1B02). False, with nothing set,
  // when either attribute or the family is missing. The last argument is accepted as the host
  // takes it (true).
  virtual bool16 GetFontNames(const IPMUnknown* familyAttribute, const IPMUnknown* styleAttribute, IDataBase* db,
                              bool16 unused, PMString* family, PMString* style) const = 0;
  // The list number of the paragraph at the position: its place among the consecutive numbered
  // paragraphs of the same level above it, plus one, in the paragraph's numbering format (upper
  // or lower roman, upper or lower letters, else arabic digits), followed by its number text; and
  // the numbering integer as the count. False for a paragraph that is not numbered.
  virtual bool16 GetListNumber(ITextScanner* scanner, int32 position, PMString* text, int32* count) const = 0;

  // The overset test of a story's frame list: characters (the story's final U+000D not counted)
  // remain after the last frame. Composes what is damaged first; false for no list.
  virtual bool16 IsOverset(IFrameList* frameList) const = 0;
};

}  // namespace hs
