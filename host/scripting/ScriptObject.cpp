// A script object (host boss kScriptObjectBoss): what it stands for, and for text the text target
// with the text-attribute scripting utility.

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/database/IDataBase.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/scripting/IScript.h"
#include "host/scripting/IScriptTextTarget.h"
#include "host/scripting/detail/ScriptSetup.h"
#include "host/text/AttributeBossList.h"
#include "host/text/IAttributeStrand.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"

namespace hs {

namespace {

// Holds the one copy of the reference that the other interfaces on the same boss read. Until Set
// is called it stands for the application.
class ScriptObjectSetup final : public CPMUnknown<IScriptObjectSetup> {
public:
  explicit ScriptObjectSetup(IPMUnknown* boss) : CPMUnknown(boss) {}
  void Set(const ScriptObjectRef& object) override { object_ = object; }
  const ScriptObjectRef& Get() const override { return object_; }

private:
  ScriptObjectRef object_;
};

// Works from any interface of the boss, since the setup is found through the boss. Without a setup
// the answer is the default reference: the application kind, a null object and the range 0 to 0.
ScriptObjectRef ScriptObjectOf(const IPMUnknown* anyInterface) {
  InterfacePtr<IScriptObjectSetup> setup(anyInterface, IID_ISCRIPTOBJECTSETUP);
  return setup ? setup->Get() : ScriptObjectRef();
}

class ScriptObject final : public CPMUnknown<IScript> {
public:
  explicit ScriptObject(IPMUnknown* boss) : CPMUnknown(boss) {}
  ScriptObjectKind GetObjectKind() const override { return ScriptObjectOf(this).kind; }
  UIDRef GetObjectRef() const override { return ScriptObjectOf(this).object; }
};

// Keeps no state of its own: every call reads the reference again through the setup, so a later
// Set shows at once.
class ScriptTextTarget final : public CPMUnknown<IScriptTextTarget> {
public:
  explicit ScriptTextTarget(IPMUnknown* boss) : CPMUnknown(boss) {}

  UIDRef GetStory() const override { return ScriptObjectOf(this).object; }
  int32 GetStart() const override { return ScriptObjectOf(this).start; }
  int32 GetEnd() const override { return ScriptObjectOf(this).end; }

  bool16 IsValid() const override {
    const ScriptObjectRef text = ScriptObjectOf(this);
    InterfacePtr<ITextModel> model(Model(text));
    // The range is checked against the story's length now, not when the reference was made. In a
    // story of length 10, 10 to 10 is valid and 8 to 12 is not.
    return model && 0 <= text.start && text.start <= text.end && text.end <= model->TotalLength() ? kTrue : kFalse;
  }

  IPMUnknown* QueryAttribute(ClassID attributeClass, PMIID iid) const override {
    // This also covers the model used below without a null check: a valid target has one.
    if (!IsValid()) return nullptr;
    const ScriptObjectRef text = ScriptObjectOf(this);
    InterfacePtr<ITextModel> model(Model(text));
    InterfacePtr<IAttributeStrand> strand(static_cast<IAttributeStrand*>(model->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    if (!strand) return nullptr;
    // An insertion point takes the attributes of the character before it: 5 to 5 reads index 4,
    // while 0 to 0 has nothing before it and reads 0. A range such as 3 to 7 reads only its first
    // index, 3.
    const int32 index = text.start == text.end && text.start > 0 ? text.start - 1 : text.start;
    std::shared_ptr<const AttributeBossList> overrides = strand->GetLocalOverrides(index);
    // Only local overrides are asked, so null can also mean that the attribute is not overridden
    // at this index.
    return overrides ? overrides->QueryByClassID(attributeClass, iid) : nullptr;
  }

  ErrorCode ApplyAttribute(const IPMUnknown* attribute) override {
    if (!attribute || !IsValid()) return kFailure;
    const ScriptObjectRef text = ScriptObjectOf(this);
    InterfacePtr<ITextModelCmds> cmds(text.object, IID_ITEXTMODELCMDS);
    if (!cmds) return kFailure;
    auto attributes = std::make_shared<AttributeBossList>();
    attributes->ApplyAttribute(attribute);
    // The command takes a start and a length, not an end: 3 to 7 becomes start 3, length 4, and an
    // insertion point gives length 0.
    InterfacePtr<ICommand> apply(cmds->ApplyCmd(text.start, text.end - text.start, attributes, kCharAttrStrandBoss));
    return apply ? CmdUtils::ProcessCommand(apply) : kFailure;
  }

private:
  static ITextModel* Model(const ScriptObjectRef& text) {
    IDataBase* db = text.object.GetDataBase();
    // The story may have been deleted since the script named it, so its UID is checked before the
    // interface is instantiated. The database check has to come first because the UID check calls
    // through it.
    if (text.kind != ScriptObjectKind::kText || !db || !db->IsValidUID(text.object.GetUID())) return nullptr;
    return static_cast<ITextModel*>(InstantiateInterface(text.object, IID_ITEXTMODEL));
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(ScriptObjectSetup, kScriptObjectSetupImpl);
HS_REGISTER_IMPLEMENTATION(ScriptObject, kScriptObjectImpl);
HS_REGISTER_IMPLEMENTATION(ScriptTextTarget, kScriptTextTargetImpl);

}  // namespace hs
