// The story's command factory (0x2FE) and the text-attribute utilities (0x28D): both make text
// edit commands.

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/text/ITextAttributeUtils.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"
#include "host/text/commands/ITextEditCmdData.h"

namespace hs {

namespace text {

// A text edit command on the story, or null.
ICommand* MakeEditCommand(const UIDRef& story, const TextEdit& edit) {
  // A null story ends here, before a command is created, so callers must be ready for a null
  // result.
  if (story.IsNull()) return nullptr;
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTextEditCmdBoss));
  InterfacePtr<ITextEditCmdData> data(command, IID_ITEXTEDITCMDDATA);
  // On this return the smart pointer still holds any command that was created, so a command
  // without its data never reaches the caller.
  if (!command || !data) return nullptr;
  data->Set(edit);
  command->SetItemList(UIDList(story));
  // forget() gives up the pointer's hold without releasing it, so the reference passes to the
  // caller.
  return command.forget();
}

}  // namespace text

namespace {

// Sets only what the kinds have in common; each caller adds the fields its own kind needs, and the
// rest keep TextEdit's defaults.
TextEdit Edit(TextEdit::Kind kind, int32 start, int32 length) {
  TextEdit edit;
  edit.kind = kind;
  edit.start = start;
  edit.length = length;
  return edit;
}

// Each method describes its change as a TextEdit and returns an unexecuted command for the story
// this object belongs to.
class TextModelCmds final : public CPMUnknown<ITextModelCmds> {
public:
  explicit TextModelCmds(IPMUnknown* boss) : CPMUnknown(boss) {}

  ICommand* InsertCmd(int32 position, const std::shared_ptr<WideString>& text, int32) override {
    // An insertion covers no existing text, hence length 0: at position 5 the edit is start 5,
    // length 0.
    TextEdit edit = Edit(TextEdit::Kind::kInsert, position, 0);
    edit.text = text;
    return Make(edit);
  }
  ICommand* DeleteCmd(int32 start, int32 length, bool16) override {
    return Make(Edit(TextEdit::Kind::kDelete, start, length));
  }
  ICommand* ReplaceCmd(int32 start, int32 length, const std::shared_ptr<WideString>& text, bool16) override {
    TextEdit edit = Edit(TextEdit::Kind::kReplace, start, length);
    edit.text = text;
    return Make(edit);
  }
  ICommand* ApplyCmd(int32 start, int32 length, const std::shared_ptr<AttributeBossList>& attributes, ClassID strand) override {
    TextEdit edit = Edit(TextEdit::Kind::kApplyAttributes, start, length);
    // The list is shared, not copied, so the caller's later changes to it show in this edit.
    edit.attributes = attributes;
    edit.strand = strand;
    return Make(edit);
  }
  ICommand* ApplyStyleCmd(int32 start, int32 length, UID style, ClassID kind, int32, int32, int32) override {
    TextEdit edit = Edit(TextEdit::Kind::kApplyStyle, start, length);
    edit.style = style;
    // For this kind of edit the strand field carries the style's kind, so read it together with
    // edit.kind.
    edit.strand = kind;
    return Make(edit);
  }
  ICommand* ClearOverridesCmd(int32 start, int32 length) override {
    return Make(Edit(TextEdit::Kind::kClearOverrides, start, length));
  }

private:
  ICommand* Make(const TextEdit& edit) const { return text::MakeEditCommand(GetUIDRef(), edit); }
};

// Unlike TextModelCmds, this takes the story from the model passed in, so one object can serve
// different stories.
class TextAttributeUtils final : public CPMUnknown<ITextAttributeUtils> {
public:
  explicit TextAttributeUtils(IPMUnknown* boss) : CPMUnknown(boss) {}

  ICommand* BuildApplyTextAttrCmd(const ITextModel* model, int32 start, int32 length, const IPMUnknown* attribute,
                                  ClassID strand) override {
    if (!model || !GetClass(attribute).IsValid()) return nullptr;
    TextEdit edit = Edit(TextEdit::Kind::kApplyAttributes, start, length);
    // A new list for each call keeps this command's single attribute apart from other commands'
    // lists.
    edit.attributes = std::make_shared<AttributeBossList>();
    edit.attributes->ApplyAttribute(attribute);
    edit.strand = strand;
    // The hs:: is needed: a plain GetUIDRef would find the inherited member, which takes no model.
    return text::MakeEditCommand(hs::GetUIDRef(model), edit);
  }

  ICommand* BuildClearTextAttrCmd(const ITextModel* model, int32 start, int32 length, const std::vector<ClassID>& classes,
                                  ClassID strand) override {
    if (!model) return nullptr;
    TextEdit edit = Edit(TextEdit::Kind::kClearAttributes, start, length);
    // An empty list is passed on as it is and still yields a command.
    edit.classes = classes;
    edit.strand = strand;
    return text::MakeEditCommand(hs::GetUIDRef(model), edit);
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(TextModelCmds, kTextModelCmdsImpl);
HS_REGISTER_IMPLEMENTATION(TextAttributeUtils, kTextAttrUtilsImpl);

}  // namespace hs
