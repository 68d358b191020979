#pragma once
// An attribute strand of a story.

#include "host/objects/IPMUnknown.h"
#include "host/text/TextIDs.h"

#include <memory>

namespace hs {

class AttributeBossList;

// Interface 0x20A of the character strand (0x235) and the paragraph strand (0x236) of a story,
// reached through ITextModel::QueryStrand. Indices outside the story answer empty values.
class IAttributeStrand : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IATTRIBUTESTRAND;

  // Slot 8: the overrides of the run holding the index (never null inside the story), the run's
  // length from the index and its start.
  virtual std::shared_ptr<const AttributeBossList> GetLocalOverrides(int32 index, int32* lengthFromIndex = nullptr,
                                                                     int32* runStart = nullptr) const = 0;
  // The style applied at the index (a paragraph style of the paragraph strand, a character style
  // of the character strand); kInvalidUID when none.
  virtual UID GetStyleUID(int32 index, int32* lengthFromIndex = nullptr) const = 0;
  // The number of runs (for tests and dumps).
  virtual int32 GetRunCount() const = 0;

  // Host: binds the strand object to its story.
  virtual void SetStory(const UIDRef& story) = 0;
};

}  // namespace hs
