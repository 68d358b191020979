#include "host/testing/TextBuilder.h"

#include "host/base/Utf16.h"
#include "host/commands/data/IIntData.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/ObjectModel.h"
#include "host/styles/StyleIDs.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/StoryData.h"

namespace hs {

UID TextBuilder::AddStory(const std::string& text) {
  const UID story = layout::NewObject(document_.GetDataBase(), kTextStoryBoss);
  if (!text.empty()) Insert(story, 0, text);
  return story;
}

InterfacePtr<ITextModel> TextBuilder::Model(UID story) const {
  return InterfacePtr<ITextModel>(UIDRef(document_.GetDataBase(), story), IID_ITEXTMODEL);
}

void TextBuilder::Insert(UID story, int32 position, const std::string& text) {
  if (InterfacePtr<ITextModel> model = Model(story)) model->EditData().Insert(position, Utf8ToU16(text));
}

void TextBuilder::ApplyAttribute(UID story, int32 start, int32 length, const IPMUnknown* attribute, ClassID strand) {
  InterfacePtr<ITextModel> model = Model(story);
  if (!model || !attribute) return;
  model->EditData().ChangeRuns(strand == kParaAttrStrandBoss, start, length, [&](text::Run& run) {
    auto list = std::make_shared<AttributeBossList>(*run.overrides);
    list->ApplyAttribute(attribute);
    run.overrides = list;
  });
}

void TextBuilder::ApplyStyle(UID story, int32 start, int32 length, UID style, ClassID strand) {
  if (InterfacePtr<ITextModel> model = Model(story))
    model->EditData().ChangeRuns(strand == kParaAttrStrandBoss, start, length, [&](text::Run& run) { run.style = style; });
}

InterfacePtr<IPMUnknown> TextBuilder::IntAttribute(ClassID attributeClass, int32 value) {
  InterfacePtr<IIntData> data(static_cast<IIntData*>(CreateObject(attributeClass, IID_ITEXTATTRINT)));
  if (!data) return {};
  data->Set(value);
  return InterfacePtr<IPMUnknown>(data, IID_IBOSS);
}

}  // namespace hs
