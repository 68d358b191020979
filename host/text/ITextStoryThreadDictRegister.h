#pragma once
// The register of a story's thread dictionaries.

#include "host/objects/IPMUnknown.h"
#include "host/text/StoryThreadIDs.h"

namespace hs {

// 0x2FF, on a story: the UIDs of the objects whose threads the story keeps (hidden texts), in the
// order they were added. Changes are part of the story's text (undone with it). Deleting an
// item's anchor takes it out; copying the anchor registers the copy when the original was.
class ITextStoryThreadDictRegister : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITEXTSTORYTHREADDICTREGISTER;

  // Appends the UID (nothing when registered already or nil).
  virtual void AddDictionary(UID dictionary) = 0;
  virtual void RemoveDictionary(UID dictionary) = 0;
  virtual bool16 IsRegistered(UID dictionary) const = 0;
  // The dictionary registered after the one given; kInvalidUID when it is the last or unknown.
  virtual UID GetFollowingDictionary(UID dictionary) const = 0;
};

}  // namespace hs
