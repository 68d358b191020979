// The strand objects of a story: the character and paragraph attribute strands (0x20A) and the
// owned-item strand (0x215). They are objects without UID bound to their story's text model.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/text/IAttributeStrand.h"
#include "host/text/IOwnedItemStrand.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/StoryData.h"

namespace hs {

namespace {

// One class serves both attribute strands and tells them apart by its boss class. It keeps only
// the story's reference and looks the text model up on each call, so it holds no run data that
// could go stale. TextModel::QueryStrand calls SetStory before it hands a strand out.
class AttributeStrand final : public CPMUnknown<IAttributeStrand> {
public:
  explicit AttributeStrand(IPMUnknown* boss) : CPMUnknown(boss) {}

  std::shared_ptr<const AttributeBossList> GetLocalOverrides(int32 index, int32* lengthFromIndex, int32* runStart) const override {
    const text::Run* run = RunAt(index, lengthFromIndex, runStart);
    return run ? run->overrides : nullptr;
  }

  UID GetStyleUID(int32 index, int32* lengthFromIndex) const override {
    const text::Run* run = RunAt(index, lengthFromIndex, nullptr);
    return run ? run->style : kInvalidUID;
  }

  int32 GetRunCount() const override {
    InterfacePtr<ITextModel> model(story_, IID_ITEXTMODEL);
    return model ? model->GetData().Strand(IsParagraph()).Count() : 0;
  }

  void SetStory(const UIDRef& story) override { story_ = story; }

private:
  // Picks the run store: true selects the paragraph runs, false the character runs.
  bool IsParagraph() const { return GetClass(this) == kParaAttrStrandBoss; }

  // Shared lookup behind the overrides and the style. The caller gets a pointer into the story's
  // run store and must read it before the story is edited.
  const text::Run* RunAt(int32 index, int32* lengthFromIndex, int32* runStart) const {
    // The outputs are zeroed first, so a caller that gets no run still reads defined values.
    if (lengthFromIndex) *lengthFromIndex = 0;
    if (runStart) *runStart = 0;
    InterfacePtr<ITextModel> model(story_, IID_ITEXTMODEL);
    if (!model || index < 0 || index >= model->TotalLength()) return nullptr;
    const text::RunStore& runs = model->GetData().Strand(IsParagraph());
    const int32 n = runs.IndexAt(index);
    // Counts from index to the end of its run, not the whole run. With runs of 4 and 6 units,
    // index 7 falls in the second, which starts at 4, and gives 4 + 6 - 7 = 3.
    if (lengthFromIndex) *lengthFromIndex = runs.StartN(n) + runs.RunN(n).length - index;
    if (runStart) *runStart = runs.StartN(n);
    // The story outlives the call: the run stays valid until the story changes.
    return &runs.RunN(n);
  }

  UIDRef story_;
};

// Reads and writes the owned items of a story by position, looking the text model up anew on each
// call as the attribute strands do.
class OwnedItemStrand final : public CPMUnknown<IOwnedItemStrand> {
public:
  explicit OwnedItemStrand(IPMUnknown* boss) : CPMUnknown(boss) {}

  UID GetOwnedUID(int32 position, ClassID itemClass) const override {
    InterfacePtr<ITextModel> model(story_, IID_ITEXTMODEL);
    const text::OwnedItem* item = model ? model->GetData().OwnedAt(position, itemClass) : nullptr;
    // A missing model and a position without a matching item give the same answer, kInvalidUID.
    return item ? item->uid : kInvalidUID;
  }

  ClassID GetOwnedClass(int32 position) const override {
    InterfacePtr<ITextModel> model(story_, IID_ITEXTMODEL);
    const text::OwnedItem* item = model ? model->GetData().OwnedAt(position) : nullptr;
    return item ? item->itemClass : kInvalidClass;
  }

  void SetOwnedUID(int32 position, UID uid, ClassID itemClass) override {
    InterfacePtr<ITextModel> model(story_, IID_ITEXTMODEL);
    // The last unit of the story cannot carry an item: with a total length of 10, positions 0 to 8
    // are accepted. Other positions are ignored without a report.
    if (!model || position < 0 || position >= model->TotalLength() - 1) return;
    model->EditData().SetOwned(position, itemClass, uid);
  }

  void SetStory(const UIDRef& story) override { story_ = story; }

private:
  UIDRef story_;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(AttributeStrand, kAttributeStrandImpl);
HS_REGISTER_IMPLEMENTATION(OwnedItemStrand, kOwnedItemStrandImpl);

}  // namespace hs
