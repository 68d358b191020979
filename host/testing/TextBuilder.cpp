/*
 * Fills stories by editing their data directly, with layout and table helpers for objects. Text
 * reaches the story's data through Model, where Insert adds characters and ChangeRuns alters
 * formatting over a range of positions, so text goes in before its formatting. Inlines and
 * footnotes are created as objects first, then Anchor ties each to one character in the text.
 * Without a text model, an edit is skipped or gives kInvalidUID.
 */
#include "host/testing/TextBuilder.h"

#include "host/base/Utf16.h"
#include "host/commands/data/IIntData.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/ObjectModel.h"
#include "host/styles/StyleIDs.h"
#include "host/layout/IGeometry.h"
#include "host/objects/UtilsBoss.h"
#include "host/tables/ITableCellThreads.h"
#include "host/tables/ITableCommands.h"
#include "host/tables/ITableModel.h"
#include "host/tables/ITableUtils.h"
#include "host/text/IAnchoredItem.h"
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
  // Positions count UTF-16 units, not bytes: a character outside the basic plane moves later
  // positions by 2.
  if (InterfacePtr<ITextModel> model = Model(story)) model->EditData().Insert(position, Utf8ToU16(text));
}

void TextBuilder::ApplyAttribute(UID story, int32 start, int32 length, const IPMUnknown* attribute, ClassID strand) {
  InterfacePtr<ITextModel> model = Model(story);
  if (!model || !attribute) return;
  // The flag is true only for kParaAttrStrandBoss; any other strand ID selects the non-paragraph
  // runs.
  model->EditData().ChangeRuns(strand == kParaAttrStrandBoss, start, length, [&](text::Run& run) {
    // Runs can share one override list through the pointer, so a copy is changed and swapped in.
    // Changing the list in place would alter every run that holds it.
    auto list = std::make_shared<AttributeBossList>(*run.overrides);
    list->ApplyAttribute(attribute);
    run.overrides = list;
  });
}

void TextBuilder::ApplyStyle(UID story, int32 start, int32 length, UID style, ClassID strand) {
  // Sets only the style; the run's overrides are not touched here.
  if (InterfacePtr<ITextModel> model = Model(story))
    model->EditData().ChangeRuns(strand == kParaAttrStrandBoss, start, length, [&](text::Run& run) { run.style = style; });
}

InterfacePtr<IPMUnknown> TextBuilder::IntAttribute(ClassID attributeClass, int32 value) {
  InterfacePtr<IIntData> data(static_cast<IIntData*>(CreateObject(attributeClass, IID_ITEXTATTRINT)));
  if (!data) return {};
  data->Set(value);
  // Asks the same object for IID_IBOSS, so the returned pointer keeps it alive once data goes out
  // of scope.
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

// Takes two steps, from graphic frame to text frame and from there to the story.
UID TextBuilder::StoryOf(UID graphicFrame) const { return text::StoryOf(document_.GetDataBase(), TextFrameOf(graphicFrame)); }

}  // namespace hs

namespace hs {

namespace {

// Inserts the anchor character, then records the item as owned at that position. The order
// matters: before the insert, the position belongs to whatever text was there. Last, the item is
// told its story, so the link can be followed from both ends. The item must answer IAnchoredItem.
void Anchor(ITextModel& model, int32 position, char16_t anchor, ClassID itemClass, UID item) {
  text::StoryData& story = model.EditData();
  story.Insert(position, std::u16string(1, anchor));
  story.SetOwned(position, itemClass, item);
  InterfacePtr<IAnchoredItem>(UIDRef(GetDataBase(&model), item), IID_IANCHOREDITEM)->SetStoryUID(GetUID(&model));
}

}  // namespace

UID TextBuilder::AddInline(UID story, int32 position, const PMRect& bounds) {
  IDataBase* db = document_.GetDataBase();
  InterfacePtr<ITextModel> model = Model(story);
  const UID item = layout::NewObject(db, kInlineBoss);
  const UID frame = layout::NewObject(db, kFrameItemBoss);
  // Tested before Anchor runs, so a failure leaves the story's text unchanged.
  if (!model || item == kInvalidUID || frame == kInvalidUID) return kInvalidUID;
  InterfacePtr<IGeometry>(UIDRef(db, frame), IID_IGEOMETRY)->SetPathBoundingBox(bounds);
  // The frame with the bounds hangs below the inline object. The inline is what gets anchored and
  // returned, not the frame.
  layout::AddChild(db, item, frame);
  Anchor(*model, position, kTextChar_ObjectReplacement, kInlineBoss, item);
  return item;
}

UID TextBuilder::AddFootnote(UID story, int32 position, const std::string& text, bool marker) {
  InterfacePtr<ITextModel> model = Model(story);
  const UID note = layout::NewObject(document_.GetDataBase(), kFootnoteReferenceBoss);
  if (!model || note == kInvalidUID) return kInvalidUID;
  Anchor(*model, position, kTextChar_FootnoteMarker, kFootnoteReferenceBoss, note);
  // The note's text goes into a thread of its own, keyed by the note's UID. With marker set it
  // begins with a second marker character, so "abc" makes a thread text of 4 units.
  model->EditData().AddThread(note, kFootnoteReferenceBoss, 0, (marker ? std::u16string(1, kTextChar_FootnoteMarker) : u"") + Utf8ToU16(text));
  return note;
}

UID TextBuilder::AddTable(UID story, int32 position, int32 rows, int32 cols, int32 headerRows, int32 footerRows) {
  InterfacePtr<ITableUtils> utils(UtilsBoss::QueryUtils<ITableUtils>());
  InterfacePtr<ITextModel> model = Model(story);
  return utils && model ? utils->InsertTable(model, position, rows, cols, headerRows, footerRows, 60.0, 100.0,
                                             kTextCellContentBoss, 1)
                        : kInvalidUID;
}

void TextBuilder::SetCellText(UID table, const GridAddress& cell, const std::string& text) {
  const UIDRef ref(document_.GetDataBase(), table);
  InterfacePtr<ITableModel> model(ref, IID_ITABLEMODEL);
  InterfacePtr<ITableCellThreads> threads(ref, IID_ITABLECELLTHREADS);
  int32 start = 0;
  // start is a position in the story that holds the table, so the text goes in through that story.
  // Text already in the cell ends up after the new text.
  if (model && threads && threads->GetCellTextRange(model->GetGridID(cell), &start, nullptr))
    Insert(model->GetStoryUID(), start, text);
}

// Returns the new frame, which gets its bounds before the table takes it into the cell.
UID TextBuilder::AddGraphicCell(UID table, const GridAddress& cell, const PMRect& bounds) {
  IDataBase* db = document_.GetDataBase();
  const UID frame = layout::NewObject(db, kFrameItemBoss);
  InterfacePtr<ITableCommands> commands(UIDRef(db, table), IID_ITABLECOMMANDS);
  if (frame == kInvalidUID || !commands) return kInvalidUID;
  InterfacePtr<IGeometry>(UIDRef(db, frame), IID_IGEOMETRY)->SetPathBoundingBox(bounds);
  commands->PlaceFrameInCell(cell, frame);
  return frame;
}

}  // namespace hs
