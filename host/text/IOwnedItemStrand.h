#pragma once
// The owned items of a story.

#include "host/objects/IPMUnknown.h"
#include "host/text/TextIDs.h"

namespace hs {

// Interface 0x215 of the owned-item strand (0x208), reached through ITextModel::QueryStrand.
// An owned item is recorded at the position of its anchor character (U+FFFC inline, U+0016 table,
// U+0004 footnote reference).
class IOwnedItemStrand : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IOWNEDITEMSTRAND;

  // The owned item at the position, of the class (kInvalidClass: of any class); kInvalidUID when
  // none.
  virtual UID GetOwnedUID(int32 position, ClassID itemClass = kInvalidClass) const = 0;
  virtual ClassID GetOwnedClass(int32 position) const = 0;
  // Records the item at the position; the nil UID clears the record. Undoable like any change.
  virtual void SetOwnedUID(int32 position, UID uid, ClassID itemClass) = 0;

  // Host: binds the strand object to its story.
  virtual void SetStory(const UIDRef& story) = 0;
};

}  // namespace hs
