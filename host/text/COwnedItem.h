#pragma once
// The base of owned items: the link to the anchoring story, kept by the host.

#include "host/framework/CPMUnknown.h"
#include "host/text/IOwnedItem.h"

namespace hs {

class IPMStream;

// Persistent: the anchoring story's UID. The anchor's index is where that story records the
// object. A derived class supplies the delete command, the memento and the anchor length, and
// registers itself with HS_REGISTER_PERSISTENT_IMPLEMENTATION (ReadWrite is this base's).
class COwnedItem : public CPMUnknown<IOwnedItem> {
public:
  explicit COwnedItem(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetTextIndex() const override;
  UID GetTextModelUID() const override { return story_; }
  ITextModel* QueryTextModel() const override;
  void SetTextModelUID(UID story) override;

  void ReadWrite(IPMStream* stream, ImplementationID implementation);

private:
  UID story_ = kInvalidUID;
};

}  // namespace hs
