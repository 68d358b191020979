// The text edit command (kTextEditCmdBoss): one edit of a story (ITextEditCmdData). The story's
// subject is told through the text model's protocol (0x202): Update during the command,
// LazyUpdate after it (both again after its undo and redo). The registered text-command hooks are
// called around the change, before Update.

#include "host/commands/CommandProcessor.h"
#include "host/database/IDataBase.h"
#include "host/text/IFrameList.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/hyperlinks/TextEditTracking.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/notify/ISubject.h"
#include "host/objects/InterfacePtr.h"
#include "host/journal/PlugInCall.h"
#include "host/services/ServiceRegistry.h"
#include "host/text/ITextCommandPostProcess.h"
#include "host/text/ITextCommandPreProcess.h"
#include "host/text/ITextModel.h"
#include "host/text/PasteData.h"
#include "host/text/PasteDataXRefContext.h"
#include "host/text/commands/ITextEditCmdData.h"
#include "host/text/detail/ItemMementos.h"
#include "host/text/detail/StoryEdit.h"

#include <algorithm>

namespace hs {

namespace {

class TextEditCmdData final : public CPMUnknown<ITextEditCmdData> {
public:
  explicit TextEditCmdData(IPMUnknown* boss) : CPMUnknown(boss) {}
  // The copy is shallow where TextEdit holds shared pointers: text, attributes and paste data stay
  // the same objects the caller has, so changing them afterwards changes the stored edit too.
  void Set(const TextEdit& edit) override { edit_ = edit; }
  const TextEdit& Get() const override { return edit_; }

private:
  TextEdit edit_;
};

// Words for the refusal message of Do; the return after the switch serves a value outside the
// enumeration.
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

// The hooks of the registered providers; each call is guarded as a call into a plug-in.
template <class Hook>
class Hooks {
public:
  // Collects the hooks once, so the same set serves from BeginCommand to EndCommand of one
  // command. A provider that lacks the interface is passed over, and the order is that of
  // FindProviders.
  Hooks(ServiceID service, PMIID iid) {
    for (IPMUnknown* provider : ServiceRegistry::Running()->FindProviders(service)) {
      InterfacePtr<Hook> hook(provider, iid);
      if (hook) hooks_.push_back(hook);
    }
  }
  template <class Call>
  void Each(std::string_view where, Call&& call) {
    // Each hook gets its own guarded call, not one guard around the whole loop.
    for (const InterfacePtr<Hook>& hook : hooks_) CallPlugIn(where, [&] { call(*hook); });
  }

private:
  std::vector<InterfacePtr<Hook>> hooks_;
};

// A missing text and an empty one count as the same thing.
bool IsEmpty(const std::shared_ptr<WideString>& text) { return !text || text->IsEmpty(); }

// Runs in a fixed order: check the request, bring paste data over, call the pre-process hooks,
// check the range again, apply the change, call the post-process hooks, then tell the subject. The
// hooks work on a local copy of the edit, and Apply uses that copy as they left it.
class TextEditCommand final : public Command {
public:
  explicit TextEditCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    InterfacePtr<ITextEditCmdData> data(this, IID_ITEXTEDITCMDDATA);
    const UIDList* items = GetItemList();
    // Only the first item is used. An empty or missing list becomes a null reference, which is
    // refused below like any item without a text model.
    InterfacePtr<ITextModel> model(items && items->Length() > 0 ? items->GetRef(0) : UIDRef(), IID_ITEXTMODEL);
    if (!data || !model) {
      layout::Refuse("text edit: the item is not a story");
      return;
    }
    // Copied because the hooks may alter the edit, while the command's data keeps what was asked
    // for. The paste data is shared, not copied, so the transfer below acts on the caller's
    // object.
    TextEdit edit = data->Get();
    const text::StoryData& current = model->GetData();
    // Insertions replace nothing, so the checks use an empty range at start and ignore the length
    // field.
    const bool insertion = edit.kind == TextEdit::Kind::kInsert || edit.kind == TextEdit::Kind::kInsertFragment;
    const bool wholeThread = edit.pasteData && edit.pasteData->IsWholeThread();
    // A paste of a whole thread must land on a boundary between threads; other edits need an
    // editable range. For those that are not insertions the length must also be positive: a delete
    // at 5 with length 0 is refused, while an insert at 5 with length 0 is checked as the empty
    // range at 5.
    if (wholeThread ? !current.IsThreadBoundary(edit.start)
                    : !current.IsEditable(edit.start, insertion ? 0 : edit.length) || (!insertion && edit.length <= 0)) {
      layout::Refuse(std::string("text edit: cannot ") + KindName(edit.kind) + " at " + std::to_string(edit.start) +
                     " length " + std::to_string(edit.length) + " in a story of " + std::to_string(current.Total()) +
                     " units");
      return;
    }
    // Paste data of another database moves here first, inside the command (its copies are undone
    // with it).
    PasteDataXRefContext context(hs::GetUIDRef(model));
    // Comes after the position check, so an edit refused for its place copies no objects.
    if (edit.pasteData && edit.pasteData->TransferTo(context) != kSuccess) {
      layout::Refuse("text edit: the pasted objects cannot be copied into the story's database");
      return;
    }
    // The strand is checked for every kind, even those that do not use it; they pass because
    // TextEdit defaults to the character strand.
    if (edit.strand != kCharAttrStrandBoss && edit.strand != kParaAttrStrandBoss) {
      layout::Refuse("text edit: " + ToHex(edit.strand) + " is not an attribute strand");
      return;
    }
    Hooks<ITextCommandPreProcess> pre(kTextCommandPreProcessService, IID_ITEXTCOMMANDPREPROCESS);
    Hooks<ITextCommandPostProcess> post(kTextCommandPostProcessService, IID_ITEXTCOMMANDPOSTPROCESS);
    // From here on there is no early return: later refusals still run to the EndCommand calls, so
    // hooks that prepared something in BeginCommand can release it.
    pre.Each("ITextCommandPreProcess::BeginCommand", [&](ITextCommandPreProcess& h) { h.BeginCommand(this); });
    post.Each("ITextCommandPostProcess::BeginCommand", [&](ITextCommandPostProcess& h) { h.BeginCommand(this); });
    // The paste hooks expect paste data, so a plain fragment is wrapped in one for them. Apply
    // still looks at edit.pasteData, which stays null in that case, and inserts the fragment
    // itself.
    const std::shared_ptr<PasteData> pasted = edit.pasteData ? edit.pasteData : std::make_shared<PasteData>(edit.fragment);
    const bool change = PreProcess(pre, *model, edit, *pasted);
    // Asked of the model again because the pre-process hooks have run since the first check and
    // may have moved the range or changed the story. The result matters only when there is a
    // change to make.
    const bool inside = wholeThread ? model->GetData().IsThreadBoundary(edit.start)
                                    : model->GetData().IsEditable(edit.start, insertion ? 0 : edit.length);
    if (change && !inside) {
      layout::Refuse("text edit: the range a hook left is not in the story");
    } else {
      if (change) {
        // A pasted fragment may bring objects whose creation observers run plug-in code: the
        // composition is then damaged from the start, not tracked from the change.
        InterfacePtr<IFrameList> frames(edit.kind == TextEdit::Kind::kInsertFragment ? nullptr : model.get(), IID_IFRAMELIST);
        // The change is handed over as a callable, so the tracking can surround it. Within it,
        // BeginTextChange must come before the text moves and EndTextChange after, so the frame
        // list sees both sides of the change.
        hyperlinks::TrackTextEdit(*model, edit, [&] {
          if (frames) frames->BeginTextChange(edit.start);
          Apply(*model, edit);
          if (frames) frames->EndTextChange();
        });
      }
      // Also called when nothing was changed; PostProcess gets the flag and decides by kind what
      // to report. It is skipped when the range was refused.
      PostProcess(post, *model, edit, change, *pasted);
    }
    // Reached whether the edit was applied, dropped or refused after the hooks, pairing each
    // hook's BeginCommand with an EndCommand.
    pre.Each("ITextCommandPreProcess::EndCommand", [&](ITextCommandPreProcess& h) { h.EndCommand(this); });
    post.Each("ITextCommandPostProcess::EndCommand", [&](ITextCommandPostProcess& h) { h.EndCommand(this); });
    InterfacePtr<ISubject> subject(model, IID_ISUBJECT);
    if (subject) subject->ModelChange(kTextEditCmdBoss, IID_ITEXTMODEL_STORY, this);
    CommandProcessor::Running()->RepeatUpdateOnUndo(hs::GetUIDRef(model), kTextEditCmdBoss, IID_ITEXTMODEL_STORY);
  }

  PMString* CreateName() override {
    InterfacePtr<ITextEditCmdData> data(this, IID_ITEXTEDITCMDDATA);
    // Only a plain insertion is named as typing; a paste, or a command without data, gets the
    // general name.
    return new PMString(data && data->Get().kind == TextEdit::Kind::kInsert ? "Typing" : "Edit Text");
  }

private:
  // The pre-processes of the edit's kind; they may change the edit. False when nothing is to change.
  static bool PreProcess(Hooks<ITextCommandPreProcess>& pre, ITextModel& model, TextEdit& edit, const PasteData& pasted) {
    ITextModel* m = &model;
    switch (edit.kind) {
      case TextEdit::Kind::kInsert:
        pre.Each("ITextCommandPreProcess::InsertPreProcess", [&](ITextCommandPreProcess& h) {
          // Hooks form a chain, each receiving the text the one before returned. Once a hook
          // returns nothing, later ones are not asked, and the insertion is dropped.
          if (!IsEmpty(edit.text)) edit.text = h.InsertPreProcess(m, edit.start, edit.text, nullptr);
        });
        return !IsEmpty(edit.text);
      case TextEdit::Kind::kDelete:
        pre.Each("ITextCommandPreProcess::DeletePreProcess",
                 [&](ITextCommandPreProcess& h) { h.DeletePreProcess(m, edit.start, edit.length); });
        // Read after the hooks have run, so a length they bring down to 0 cancels the deletion.
        return edit.length > 0;
      case TextEdit::Kind::kReplace:
        pre.Each("ITextCommandPreProcess::ReplacePreProcess", [&](ITextCommandPreProcess& h) {
          // Unlike an insertion, hooks are called with an empty text as well, since replacing a
          // range by nothing is a valid deletion.
          edit.text = h.ReplacePreProcess(m, edit.start, edit.length, edit.text, nullptr);
        });
        // There is something to do if units go or units come; only an empty range with an empty
        // text is dropped.
        return edit.length > 0 || !IsEmpty(edit.text);
      case TextEdit::Kind::kApplyAttributes:
        pre.Each("ITextCommandPreProcess::ApplyOverridesPreProcess", [&](ITextCommandPreProcess& h) {
          h.ApplyOverridesPreProcess(m, edit.start, edit.length, edit.attributes.get());
        });
        return true;
      case TextEdit::Kind::kApplyStyle:
        pre.Each("ITextCommandPreProcess::ApplyStylePreProcess",
                 [&](ITextCommandPreProcess& h) { h.ApplyStylePreProcess(m, edit.start, edit.length, edit.style); });
        return true;
      case TextEdit::Kind::kClearOverrides:
      case TextEdit::Kind::kClearAttributes:
        pre.Each("ITextCommandPreProcess::ClearOverridesPreProcess",
                 [&](ITextCommandPreProcess& h) { h.ClearOverridesPreProcess(m, edit.start, edit.length); });
        return true;
      case TextEdit::Kind::kInsertFragment:
        // Hooks see the pasted content as const and return nothing that is used, so a paste goes
        // ahead whatever they do, subject to the range check in Do.
        pre.Each("ITextCommandPreProcess::PastePreProcess",
                 [&](ITextCommandPreProcess& h) { h.PastePreProcess(m, edit.start, &pasted); });
        return true;
    }
    return true;
  }

  // The post-processes, with the position and extent after the change.
  static void PostProcess(Hooks<ITextCommandPostProcess>& post, ITextModel& model, const TextEdit& edit, bool changed,
                          const PasteData& pasted) {
    ITextModel* m = &model;
    switch (edit.kind) {
      case TextEdit::Kind::kInsert:
        // The only kind that looks at the flag: with no text left there is no insertion to report.
        // The others are reported even when nothing changed.
        if (changed) {
          post.Each("ITextCommandPostProcess::InsertPostProcess",
                    [&](ITextCommandPostProcess& h) { h.InsertPostProcess(m, edit.start, edit.text, nullptr); });
        }
        break;
      case TextEdit::Kind::kDelete:
        post.Each("ITextCommandPostProcess::DeletePostProcess",
                  [&](ITextCommandPostProcess& h) { h.DeletePostProcess(m, edit.start, edit.length); });
        break;
      case TextEdit::Kind::kReplace: {
        // One shared, constant list serves all hooks. Replacing 4 units at 10 by "ab" is reported
        // as start 10, old length 4, new length 2; a missing text gives new length 0.
        auto list = std::make_shared<const std::vector<SingleReplacement>>(std::vector<SingleReplacement>{
            {edit.start, edit.length, IsEmpty(edit.text) ? 0 : edit.text->CharCount()}});
        post.Each("ITextCommandPostProcess::ReplacePostProcess", [&](ITextCommandPostProcess& h) { h.ReplacePostProcess(m, list); });
        break;
      }
      case TextEdit::Kind::kApplyAttributes:
        post.Each("ITextCommandPostProcess::ApplyOverridesPostProcess", [&](ITextCommandPostProcess& h) {
          h.ApplyOverridesPostProcess(m, edit.start, edit.length, edit.attributes.get());
        });
        break;
      case TextEdit::Kind::kApplyStyle:
        post.Each("ITextCommandPostProcess::ApplyStylePostProcess",
                  [&](ITextCommandPostProcess& h) { h.ApplyStylePostProcess(m, edit.start, edit.length, edit.style); });
        break;
      case TextEdit::Kind::kClearOverrides:
      case TextEdit::Kind::kClearAttributes:
        post.Each("ITextCommandPostProcess::ClearOverridesPostProcess",
                  [&](ITextCommandPostProcess& h) { h.ClearOverridesPostProcess(m, edit.start, edit.length); });
        break;
      case TextEdit::Kind::kInsertFragment:
        post.Each("ITextCommandPostProcess::PastePostProcess",
                  [&](ITextCommandPostProcess& h) { h.PastePostProcess(m, edit.start, &pasted, pasted.Length()); });
        break;
    }
  }

  // Insertions and changes of runs are kept for undo as what they change (StoryEdit), deletions
  // and replacements by RemoveText; a paste keeps the whole story.
  void Apply(ITextModel& model, const TextEdit& edit) {
    const bool paragraph = edit.strand == kParaAttrStrandBoss;
    // Gets the story data for changing runs, with a callable that builds the undo record from the
    // range as it stands. The vector names the strands to record: false is the character strand
    // and true the paragraph strand. A strand changed without being named would not be restored by
    // undo.
    const auto runs = [&](const std::vector<bool>& strands) -> text::StoryData& {
      return model.EditData([&] { return text::StoryEdit::Runs(model.GetData(), strands, edit.start, edit.length); });
    };
    switch (edit.kind) {
      case TextEdit::Kind::kInsert:
        if (edit.text) {
          const std::u16string& units = edit.text->GetUTF16();
          // The record holds the position, the units removed and the units added: "abc" at 7 gives
          // 7, 0 and 3. The count is in UTF-16 units, so a character outside the basic plane
          // counts as 2.
          model
              .EditData([&] { return text::StoryEdit::Text(model.GetData(), edit.start, 0, static_cast<int32>(units.size())); })
              .Insert(edit.start, units);
        }
        break;
      case TextEdit::Kind::kDelete:
        text::RemoveText(model, edit.start, edit.length);
        break;
      case TextEdit::Kind::kReplace: {
        // A missing text becomes an empty string, so RemoveText still gets a replacement pointer;
        // the plain deletion passes none. The string is local and needs to live only for the call.
        const std::u16string replacement = edit.text ? edit.text->GetUTF16() : std::u16string();
        text::RemoveText(model, edit.start, edit.length, &replacement);
        break;
      }
      case TextEdit::Kind::kApplyAttributes:
        // Without attributes the story is left alone and no undo record is taken.
        if (!edit.attributes) break;
        runs({paragraph}).ChangeRuns(paragraph, edit.start, edit.length, [&](text::Run& run) {
          // Merges into a new list, because the old one is held by a shared pointer and other
          // holders must keep seeing it unchanged. Attributes already on the run stay unless the
          // applied ones replace them.
          auto merged = std::make_shared<AttributeBossList>(*run.overrides);
          merged->ApplyAttributes(edit.attributes.get());
          run.overrides = merged;
        });
        break;
      case TextEdit::Kind::kApplyStyle:
        // Sets only the style; the overrides of the run stay in force over it.
        runs({paragraph}).ChangeRuns(paragraph, edit.start, edit.length, [&](text::Run& run) { run.style = edit.style; });
        break;
      case TextEdit::Kind::kClearOverrides: {
        // Both strands are recorded in one step before either is changed, so undo brings back the
        // overrides of both.
        text::StoryData& story = runs({false, true});
        for (bool strand : {false, true})
          story.ChangeRuns(strand, edit.start, edit.length, [](text::Run& run) { run.overrides = text::RunStore::EmptyList(); });
        break;
      }
      case TextEdit::Kind::kClearAttributes:
        runs({paragraph}).ChangeRuns(paragraph, edit.start, edit.length, [&](text::Run& run) {
          auto kept = std::make_shared<AttributeBossList>(*run.overrides);
          kept->RemoveIf([&](ClassID c) { return std::find(edit.classes.begin(), edit.classes.end(), c) == edit.classes.end(); });
          run.overrides = kept;
        });
        break;
      case TextEdit::Kind::kInsertFragment:
        if (edit.pasteData) {
          // Paste data wins over the fragment when both are set, as it also brings the owned
          // items. It is given the story's UID, not the model, having been moved to this database
          // by Do.
          edit.pasteData->PasteInto(hs::GetUID(&model), edit.start);
        } else {
          model.EditData().InsertFragment(edit.start, edit.fragment);
        }
        break;
    }
  }
};

}  // namespace

// Both IDs are bound on kTextEditCmdBoss in TextResources.cpp, which is how the command finds its
// edit by asking itself for IID_ITEXTEDITCMDDATA.
HS_REGISTER_IMPLEMENTATION(TextEditCmdData, kTextEditCmdDataImpl);
HS_REGISTER_IMPLEMENTATION(TextEditCommand, kTextEditCmdImpl);

}  // namespace hs
