// The text edit command (kTextEditCmdBoss): one edit of a story (ITextEditCmdData). The story's
// subject is told through the text model's protocol (0x202): Update during the command,
// LazyUpdate after it (and again after its undo and redo).

#include "host/database/IDataBase.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/hyperlinks/TextEditTracking.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/notify/ISubject.h"
#include "host/objects/InterfacePtr.h"
#include "host/text/ITextModel.h"
#include "host/text/commands/ITextEditCmdData.h"
#include "host/text/detail/OwnedObjects.h"

#include <algorithm>

namespace hs {

namespace {

class TextEditCmdData final : public CPMUnknown<ITextEditCmdData> {
public:
  explicit TextEditCmdData(IPMUnknown* boss) : CPMUnknown(boss) {}
  void Set(const TextEdit& edit) override { edit_ = edit; }
  const TextEdit& Get() const override { return edit_; }

private:
  TextEdit edit_;
};

const char* KindName(TextEdit::Kind kind) {
  switch (kind) {
    case TextEdit::Kind::kInsert: return "insert";
    case TextEdit::Kind::kDelete: return "delete";
    case TextEdit::Kind::kReplace: return "replace";
    case TextEdit::Kind::kApplyAttributes: return "apply attributes";
    case TextEdit::Kind::kApplyStyle: return "apply style";
    case TextEdit::Kind::kClearOverrides: return "clear overrides";
    case TextEdit::Kind::kClearAttributes: return "clear attributes";
    case TextEdit::Kind::kInsertFragment: return "paste";
  }
  return "edit";
}

class TextEditCommand final : public Command {
public:
  explicit TextEditCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    InterfacePtr<ITextEditCmdData> data(this, IID_ITEXTEDITCMDDATA);
    const UIDList* items = GetItemList();
    InterfacePtr<ITextModel> model(items && items->Length() > 0 ? items->GetRef(0) : UIDRef(), IID_ITEXTMODEL);
    if (!data || !model) {
      layout::Refuse("text edit: the item is not a story");
      return;
    }
    const TextEdit& edit = data->Get();
    const text::StoryData& current = model->GetData();
    const bool insertion = edit.kind == TextEdit::Kind::kInsert || edit.kind == TextEdit::Kind::kInsertFragment;
    if (!current.IsEditable(edit.start, insertion ? 0 : edit.length) || (!insertion && edit.length <= 0)) {
      layout::Refuse(std::string("text edit: cannot ") + KindName(edit.kind) + " at " + std::to_string(edit.start) +
                     " length " + std::to_string(edit.length) + " in a story of " + std::to_string(current.Total()) +
                     " units");
      return;
    }
    if (edit.strand != kCharAttrStrandBoss && edit.strand != kParaAttrStrandBoss) {
      layout::Refuse("text edit: " + ToHex(edit.strand) + " is not an attribute strand");
      return;
    }
    hyperlinks::TrackTextEdit(*model, edit, [&] { Apply(*model, edit); });
    InterfacePtr<ISubject> subject(model, IID_ISUBJECT);
    if (subject) subject->ModelChange(kTextEditCmdBoss, IID_ITEXTMODEL_STORY, this);
  }

  PMString* CreateName() override {
    InterfacePtr<ITextEditCmdData> data(this, IID_ITEXTEDITCMDDATA);
    return new PMString(data && data->Get().kind == TextEdit::Kind::kInsert ? "Typing" : "Edit Text");
  }

private:
  void Apply(ITextModel& model, const TextEdit& edit) {
    text::StoryData& story = model.EditData();
    const bool paragraph = edit.strand == kParaAttrStrandBoss;
    switch (edit.kind) {
      case TextEdit::Kind::kInsert:
        if (edit.text) story.Insert(edit.start, edit.text->GetUTF16());
        break;
      case TextEdit::Kind::kDelete:
        text::DeleteOwnedObjects(hs::GetDataBase(&model), story.Erase(edit.start, edit.length));
        break;
      case TextEdit::Kind::kReplace:
        text::DeleteOwnedObjects(hs::GetDataBase(&model),
                                 story.Replace(edit.start, edit.length, edit.text ? edit.text->GetUTF16() : std::u16string()));
        break;
      case TextEdit::Kind::kApplyAttributes:
        if (!edit.attributes) break;
        story.ChangeRuns(paragraph, edit.start, edit.length, [&](text::Run& run) {
          auto merged = std::make_shared<AttributeBossList>(*run.overrides);
          merged->ApplyAttributes(edit.attributes.get());
          run.overrides = merged;
        });
        break;
      case TextEdit::Kind::kApplyStyle:
        story.ChangeRuns(paragraph, edit.start, edit.length, [&](text::Run& run) { run.style = edit.style; });
        break;
      case TextEdit::Kind::kClearOverrides:
        for (bool strand : {false, true})
          story.ChangeRuns(strand, edit.start, edit.length, [](text::Run& run) { run.overrides = text::RunStore::EmptyList(); });
        break;
      case TextEdit::Kind::kClearAttributes:
        story.ChangeRuns(paragraph, edit.start, edit.length, [&](text::Run& run) {
          auto kept = std::make_shared<AttributeBossList>(*run.overrides);
          kept->RemoveIf([&](ClassID c) { return std::find(edit.classes.begin(), edit.classes.end(), c) == edit.classes.end(); });
          run.overrides = kept;
        });
        break;
      case TextEdit::Kind::kInsertFragment:
        story.InsertFragment(edit.start, edit.fragment);
        break;
    }
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(TextEditCmdData, kTextEditCmdDataImpl);
HS_REGISTER_IMPLEMENTATION(TextEditCommand, kTextEditCmdImpl);

}  // namespace hs
