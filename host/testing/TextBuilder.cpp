#include "host/testing/TextBuilder.h"

#include "host/base/Utf16.h"
#include "host/commands/data/IIntData.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/ObjectModel.h"
#include "host/styles/StyleIDs.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/StoryData.h"
#include "host/text/detail/TextFrames.h"

namespace hs {

UID TextBuilder::AddStory(const std::string& text) {
  const UID story = text::NewStory(document_.GetDataBase(), false);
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

namespace hs {

UID TextBuilder::AddTextFrame(UID spread, const PMRect& bounds, UID story) {
  const UID frame = document_.AddFrame(spread, bounds);
  if (story == kInvalidUID) story = AddStory();
  text::NewTextFrame(document_.GetDataBase(), frame, story);
  return frame;
}

UID TextBuilder::TextFrameOf(UID graphicFrame) const { return text::TextFrameOf(document_.GetDataBase(), graphicFrame); }

UID TextBuilder::StoryOf(UID graphicFrame) const { return text::StoryOf(document_.GetDataBase(), TextFrameOf(graphicFrame)); }

}  // namespace hs
