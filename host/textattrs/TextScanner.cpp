// The scanner of a story: composed styles at text positions and attributes over ranges.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/styles/IStyleAttributes.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/StoryData.h"
#include "host/textattrs/AttrCatalogue.h"
#include "host/textattrs/IComposedStyle.h"
#include "host/textattrs/ITextScanner.h"
#include "host/textattrs/detail/ResolveStyles.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

namespace hs {

namespace {

class TextScanner final : public CPMUnknown<ITextScanner> {
public:
  explicit TextScanner(IPMUnknown* boss) : CPMUnknown(boss) {}

  IComposedStyle* QueryStyleAt(int32 position, int32* length) override {
    if (length) *length = 0;
    InterfacePtr<ITextModel> model(this, IID_ITEXTMODEL);
    if (!model || position < 0 || position >= model->TotalLength()) return nullptr;
    const text::RunStore& paragraphs = model->GetData().Strand(true);
    const text::RunStore& characters = model->GetData().Strand(false);
    const int32 p = paragraphs.IndexAt(position);
    const int32 c = characters.IndexAt(position);
    const text::Run& paragraph = paragraphs.RunN(p);
    const text::Run& character = characters.RunN(c);
    if (length)
      *length = std::min(paragraphs.StartN(p) + paragraph.length, characters.StartN(c) + character.length) - position;
    return StyleAtRun(c, paragraph, character);
  }

  IPMUnknown* QueryAttributeAt(int32 start, int32 end, ClassID attributeClass, int32, int32) override {
    const AttrCatalogueEntry* entry = FindAttrCatalogueEntry(attributeClass);
    InterfacePtr<ITextModel> model(this, IID_ITEXTMODEL);
    if (!entry || !model || start < 0 || start >= end || end > model->TotalLength()) return nullptr;
    const PMIID iid(entry->valueIID);
    InterfacePtr<IPMUnknown> first;
    std::vector<uchar> firstBytes;
    for (int32 position = start; position < end;) {
      int32 length = 0;
      IComposedStyle* style = QueryStyleAt(position, &length);
      if (!style || length <= 0) return nullptr;
      InterfacePtr<IPMUnknown> attribute(style->QueryAttribute(attributeClass, iid));
      if (!attribute) return nullptr;
      if (!first) {
        firstBytes = AttributeBossList::AttributeBytes(attribute);
        first = attribute;
      } else if (AttributeBossList::AttributeBytes(attribute) != firstBytes) {
        return nullptr;
      }
      position += length;
    }
    return first.forget();
  }

private:
  // A composition is identified by its two styles and two override lists; the lists are kept
  // alive by the cache, so their addresses are not reused while cached.
  using Key = std::tuple<UID, const AttributeBossList*, UID, const AttributeBossList*>;
  struct Cached {
    text::AttributeList paragraphOverrides;
    text::AttributeList characterOverrides;
    InterfacePtr<IComposedStyle> style;
  };

  // The composition last answered at a character run index, with what it was composed of. An
  // entry is used only while its styles and lists are the run's own, and it points into the cache,
  // which keeps those lists alive: equal addresses are the same lists.
  struct AtRun {
    UID paragraphStyle = kInvalidUID;
    const AttributeBossList* paragraphOverrides = nullptr;
    UID characterStyle = kInvalidUID;
    const AttributeBossList* characterOverrides = nullptr;
    IComposedStyle* style = nullptr;
  };

  // A scan asks run after run: the answer is found by the run's index, not searched for among all
  // the story's compositions, so a scan takes time in proportion to its runs.
  IComposedStyle* StyleAtRun(int32 characterRun, const text::Run& paragraph, const text::Run& character) {
    ForgetOnStyleChange();
    const auto index = static_cast<std::size_t>(characterRun);
    if (index >= atRun_.size()) atRun_.resize(index + 1);
    AtRun& at = atRun_[index];
    if (at.style && at.paragraphStyle == paragraph.style && at.paragraphOverrides == paragraph.overrides.get() &&
        at.characterStyle == character.style && at.characterOverrides == character.overrides.get())
      return at.style;
    IComposedStyle* style = StyleFor(paragraph, character);
    at = AtRun{paragraph.style, paragraph.overrides.get(), character.style, character.overrides.get(), style};
    return style;
  }

  void ForgetOnStyleChange() {
    if (generation_ == IStyleAttributes::GetGeneration()) return;
    cache_.clear();
    atRun_.clear();
    generation_ = IStyleAttributes::GetGeneration();
  }

  IComposedStyle* StyleFor(const text::Run& paragraph, const text::Run& character) {
    ForgetOnStyleChange();
    const Key key{paragraph.style, paragraph.overrides.get(), character.style, character.overrides.get()};
    if (auto found = cache_.find(key); found != cache_.end()) return found->second.style.get();
    InterfacePtr<IComposedStyle> style(static_cast<IComposedStyle*>(CreateObject(kComposedStyleBoss, IID_ICOMPOSEDSTYLE)));
    if (!style) return nullptr;
    static const AttributeBossList kNone;
    IDataBase* db = GetDataBase();
    style->SetUp(textattrs::ResolveRunAttributes(db, paragraph.style, paragraph.overrides ? *paragraph.overrides : kNone,
                                                 character.style, character.overrides ? *character.overrides : kNone),
                 db);
    IComposedStyle* made = style.get();
    cache_.emplace(key, Cached{paragraph.overrides, character.overrides, std::move(style)});
    return made;
  }

  std::map<Key, Cached> cache_;
  std::vector<AtRun> atRun_;
  uint64_t generation_ = 0;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(TextScanner, kTextScannerImpl);

}  // namespace hs
