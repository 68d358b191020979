// A text range made by SBOSRefInstantiate (0xCA10), and SBOSRefInstantiate itself.

#include "host/database/IDataBase.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/hyperlinks/IHyperlinkSourceRangeData.h"
#include "host/hyperlinks/ITextRange.h"
#include "host/hyperlinks/SBOSRefInstantiate.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"

namespace hs {

namespace {

// A snapshot in memory: it has no ReadWrite and Set marks nothing dirty. TrackTextEdit does not
// reach it, so it keeps its numbers when later edits move the source.
class TextRange final : public CPMUnknown<ITextRange> {
public:
  explicit TextRange(IPMUnknown* boss) : CPMUnknown(boss) {}

  UID GetStoryUID() const override { return story_; }
  int32 GetStart() const override { return start_; }
  int32 GetLength() const override { return length_; }
  void Set(UID story, int32 start, int32 length) override {
    story_ = story;
    start_ = start;
    length_ = length;
  }

private:
  UID story_ = kInvalidUID;
  int32 start_ = 0;
  int32 length_ = 0;
};

}  // namespace

IPMUnknown* SBOSRefInstantiate::Instantiate(const UIDRef& ref, int32 kind) {
  InterfacePtr<IHyperlinkSourceRangeData> data(ref, IID_IHYPERLINKSOURCERANGEDATA);
  // Both tests must hold: the object has to offer range data and the caller has to pass the text
  // source kind.
  if (!data || kind != kTextSourceRangeKind) return nullptr;
  InterfacePtr<ITextRange> range(CreateObject2<ITextRange>(kTextRangeBoss));
  if (range) range->Set(data->GetStoryUID(), data->GetStart(), data->GetLength());
  // Gives the reference to the caller, who must release it; without forget the smart pointer would
  // drop it on return. Null if the object could not be created.
  return range.forget();
}

HS_REGISTER_IMPLEMENTATION(TextRange, kTextRangeImpl);

}  // namespace hs
