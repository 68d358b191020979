// Literal find/change: the session's settings (0x8401) and search target (0x8409), the settings
// commands, the find/change utilities (0x840D), the text walker (0x8425) and the change-all
// command (0x8405): a literal, case-sensitive replacement of every occurrence in one story.

#include "host/commands/data/IBoolData.h"
#include "host/commands/data/IIntData.h"
#include "host/commands/data/IStringData.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/notify/ISubject.h"
#include "host/objects/InterfacePtr.h"
#include "host/session/SessionObjects.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/OwnedObjects.h"
#include "host/text/detail/StoryData.h"
#include "host/text/findchange/IChangeAllCmdData.h"
#include "host/text/findchange/IFindChangeOptions.h"
#include "host/text/findchange/IFindChangeUtils.h"
#include "host/text/findchange/ISearchTarget.h"
#include "host/text/findchange/ITextWalker.h"

#include <map>

namespace hs {

namespace {

InterfacePtr<IPMUnknown> Workspace() { return InterfacePtr<IPMUnknown>(SessionObjects::Running()->GetWorkspaceRef(), IID_IBOSS); }

// Numeric settings are held under the class of the command that sets them. GetValue answers -1 for
// a class with no entry, which keeps an unset flag apart from one stored as 0.
class FindChangeOptions final : public CPMUnknown<IFindChangeOptions> {
public:
  explicit FindChangeOptions(IPMUnknown* boss) : CPMUnknown(boss) {}
  void SetValue(ClassID setting, int32 value) override { values_[setting] = value; }
  int32 GetValue(ClassID setting) const override {
    auto it = values_.find(setting);
    return it == values_.end() ? -1 : it->second;
  }
  void SetFindText(const PMString& text) override { find_ = text; }
  void SetReplaceText(const PMString& text) override { replace_ = text; }
  const PMString& GetFindText() const override { return find_; }
  const PMString& GetReplaceText() const override { return replace_; }

private:
  std::map<ClassID, int32> values_;
  PMString find_;
  PMString replace_;
};

class SearchTarget final : public CPMUnknown<ISearchTarget> {
public:
  explicit SearchTarget(IPMUnknown* boss) : CPMUnknown(boss) {}
  // A target exists exactly while the scope names a story, so Clear only has to put back an empty
  // scope, and setting a scope with a null story has the same effect.
  bool16 HasTarget() const override { return scope_.story.IsNull() ? kFalse : kTrue; }
  const SearchScope& GetScope() const override { return scope_; }
  void SetScope(const SearchScope& scope) override { scope_ = scope; }
  void Clear() override { scope_ = SearchScope(); }

private:
  SearchScope scope_;
};

class FindChangeUtils final : public CPMUnknown<IFindChangeUtils> {
public:
  explicit FindChangeUtils(IPMUnknown* boss) : CPMUnknown(boss) {}
  // The scope starts at 0 and ends before the story's final character, so it spans the owned
  // threads as well as the primary one. A story of total length 12 gives [0, 11). On failure the
  // caller's scope is left as it was.
  bool16 MakeStoryScope(const UIDRef& story, SearchScope* scope) const override {
    InterfacePtr<ITextModel> model(story, IID_ITEXTMODEL);
    if (!model || !scope) return kFalse;
    *scope = SearchScope{story, 0, model->TotalLength() - 1};
    return kTrue;
  }
};

class TextWalker final : public CPMUnknown<ITextWalker> {
public:
  explicit TextWalker(IPMUnknown* boss) : CPMUnknown(boss) {}
  // Walks nothing itself: it stores the scope in the workspace's search target, where it stays
  // until a change-all takes it. A scope without a story is turned away before it can replace the
  // one already there.
  bool16 Initialize(const SearchScope& scope, const IPMUnknown*) override {
    InterfacePtr<ISearchTarget> target(Workspace(), IID_ISEARCHTARGET);
    if (!target || scope.story.IsNull()) return kFalse;
    target->SetScope(scope);
    return kTrue;
  }
};

// Stores its value in the session's settings by its class; the find and replace texts by theirs.
class FindChangeSettingCommand final : public Command {
public:
  explicit FindChangeSettingCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    InterfacePtr<IFindChangeOptions> options(Workspace(), IID_IFINDCHANGEOPTIONS);
    if (!options) return;
    // One implementation serves several command classes, and the class of the running command is
    // the key. The data interface it carries picks the branch; string data is tested first, and a
    // command with string data of some other class stores nothing.
    const ClassID setting = GetClass(this);
    if (InterfacePtr<IStringData> text{this, IID_ISTRINGDATA}) {
      if (setting == kFindTextCmdBoss) options->SetFindText(text->Get());
      if (setting == kReplaceTextCmdBoss) options->SetReplaceText(text->Get());
    } else if (InterfacePtr<IIntData> value{this, IID_IINTDATA}) {
      options->SetValue(setting, value->Get());
    } else if (InterfacePtr<IBoolData> flag{this, IID_IBOOLDATA}) {
      options->SetValue(setting, flag->Get() ? 1 : 0);
    }
  }
};

class ChangeAllCmdData final : public CPMUnknown<IChangeAllCmdData> {
public:
  explicit ChangeAllCmdData(IPMUnknown* boss) : CPMUnknown(boss) {}
  // Holds the target through an interface pointer, so that it is still there when the command
  // runs.
  void Set(ISearchTarget* target) override { target_ = InterfacePtr<ISearchTarget>(target, IID_ISEARCHTARGET); }
  ISearchTarget* GetTarget() const override { return target_.get(); }

private:
  InterfacePtr<ISearchTarget> target_;
};

class ChangeAllCommand final : public Command {
public:
  explicit ChangeAllCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    InterfacePtr<IChangeAllCmdData> data(this, IID_ICHANGEALLCMDDATA);
    InterfacePtr<IFindChangeOptions> options(Workspace(), IID_IFINDCHANGEOPTIONS);
    ISearchTarget* target = data ? data->GetTarget() : nullptr;
    if (!target || !target->HasTarget() || !options) {
      layout::Refuse("change all: no search target");
      return;
    }
    // The scope is copied, not referenced, because Clear resets the very object GetScope refers
    // to. The target is used up from here on, even when the find text turns out to be empty and
    // nothing is replaced.
    const SearchScope scope = target->GetScope();
    target->Clear();
    InterfacePtr<ITextModel> model(scope.story, IID_ITEXTMODEL);
    const std::u16string& find = options->GetFindText().GetUTF16();
    const std::u16string& replace = options->GetReplaceText().GetUTF16();
    if (!model || find.empty()) return;
    const int32 findLength = static_cast<int32>(find.size());
    const int32 delta = static_cast<int32>(replace.size()) - findLength;
    // The limit is exclusive and never lies past the story's final character, even if the text
    // became shorter after the scope was made.
    int32 limit = std::min(scope.end, model->TotalLength() - 1);
    int32 changed = 0;
    // Replacing "ab" by "abc" in "abab" starts with limit 4. The match at 0 moves the limit to 5
    // and the search to 3, where the second match ends exactly at 5 and still counts; with the
    // limit left at 4 it would be missed. Going on behind the replacement also keeps the "ab"
    // inside "abc" from being found again without end.
    for (int32 at = std::max(scope.start, 0);;) {
      const std::size_t found = model->GetData().Units().find(find, static_cast<std::size_t>(at));
      if (found == std::u16string::npos || static_cast<int64>(found) + findLength > limit) break;
      const int32 position = static_cast<int32>(found);
      // The search runs over the raw units of all threads, so a match may take in a thread's
      // terminator. Such a match is skipped by a single unit, because an editable one may overlap
      // it.
      if (!model->GetData().IsEditable(position, findLength)) {
        at = position + 1;
        continue;
      }
      // Replace runs first and returns the items whose anchors it removed; DeleteOwnedObjects then
      // gets exactly those.
      text::DeleteOwnedObjects(scope.story.GetDataBase(), model->EditData().Replace(position, findLength, replace));
      ++changed;
      limit += delta;
      at = position + static_cast<int32>(replace.size());
    }
    Journal::Write("find-change", "changed " + std::to_string(changed) + " in story " + std::to_string(scope.story.GetUID()));
    // The replacements went straight into the story data, so this one notification stands for all
    // of them. Without a replacement none is sent, though the journal line is written either way.
    if (changed == 0) return;
    InterfacePtr<ISubject> subject(model, IID_ISUBJECT);
    if (subject) subject->ModelChange(kChangeAllCmdBoss, IID_ITEXTMODEL_STORY, this);
  }

  PMString* CreateName() override { return new PMString("Change All"); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(FindChangeOptions, kFindChangeOptionsImpl);
HS_REGISTER_IMPLEMENTATION(SearchTarget, kSearchTargetImpl);
HS_REGISTER_IMPLEMENTATION(FindChangeUtils, kFindChangeUtilsImpl);
HS_REGISTER_IMPLEMENTATION(TextWalker, kTextWalkerImpl);
HS_REGISTER_IMPLEMENTATION(FindChangeSettingCommand, kFindChangeSettingCmdImpl);
HS_REGISTER_IMPLEMENTATION(ChangeAllCmdData, kChangeAllCmdDataImpl);
HS_REGISTER_IMPLEMENTATION(ChangeAllCommand, kChangeAllCmdImpl);

}  // namespace hs
