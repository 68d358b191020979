// Footnote references: their number and its texts.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/text/IAnchoredItem.h"
#include "host/text/IFootnoteReference.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/StoryData.h"

namespace hs {

namespace {

// The number is counted at each call and not stored, so adding or removing a footnote renumbers
// the others without an update.
class FootnoteReference final : public CPMUnknown<IFootnoteReference> {
public:
  explicit FootnoteReference(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetNumber() const override {
    InterfacePtr<IAnchoredItem> anchored(this, IID_IANCHOREDITEM);
    InterfacePtr<ITextModel> model(anchored ? UIDRef(GetDataBase(), anchored->GetStoryUID()) : UIDRef(), IID_ITEXTMODEL);
    // Without an anchor the UIDRef is empty, no model is found and the number is 0.
    if (!model) return 0;
    const UID self = GetUIDRef().GetUID();
    int32 number = 0;
    for (const text::OwnedItem& item : model->GetData().OwnedItems()) {
      // Other owned items do not count: in a list of footnote, inline, footnote, the last one gets
      // 2.
      if (item.itemClass != kFootnoteReferenceBoss) continue;
      ++number;
      if (item.uid == self) return number;
    }
    return 0;
  }
  PMString GetReferenceText() const override { return NumberText(); }
  PMString GetMarkerText() const override { return NumberText(); }

private:
  PMString NumberText() const {
    PMString text;
    // Zero means the reference was not found in a story; the text then stays empty instead of
    // showing 0.
    if (const int32 number = GetNumber(); number > 0) text.AppendNumber(number);
    return text;
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(FootnoteReference, kFootnoteReferenceImpl);

}  // namespace hs
