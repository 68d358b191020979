// A script's request (host boss kScriptRequestDataBoss).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/scripting/IScriptRequestData.h"
#include "host/scripting/detail/ScriptSetup.h"

namespace hs {

namespace {

// The request's state, shared by its two interfaces through the boss.
class ScriptRequestSetup final : public CPMUnknown<IScriptRequestSetup> {
public:
  explicit ScriptRequestSetup(IPMUnknown* boss) : CPMUnknown(boss) {}

  void Set(IScriptRequestData::RequestKind kind, ScriptID property, std::vector<std::pair<ScriptID, ScriptData>> values) override {
    kind_ = kind;
    property_ = property;
    values_ = std::move(values);
  }

  // Public because the request interface reads these fields directly; the setup interface offers
  // only Set. Before Set, the request is a get of property 0 without values.
  IScriptRequestData::RequestKind kind_ = IScriptRequestData::kGet;
  ScriptID property_ = 0;
  std::vector<std::pair<ScriptID, ScriptData>> values_;
};

// The provider's view of a request: the kind, property and values come from the setup on the same
// boss, while the answer is kept here.
class ScriptRequestData final : public CPMUnknown<IScriptRequestData> {
public:
  explicit ScriptRequestData(IPMUnknown* boss) : CPMUnknown(boss) {}

  RequestKind GetRequestKind() const override { return Setup().kind_; }
  ScriptID GetPropertyID() const override { return Setup().property_; }

  bool16 HasRequestData(ScriptID property) const override { return Find(property) ? kTrue : kFalse; }

  // A value that is not carried gives the missing-parameter code and leaves data as it was;
  // nothing is journaled here.
  ErrorCode ExtractRequestData(ScriptID property, ScriptData& data) const override {
    const ScriptData* found = Find(property);
    if (!found) return kScriptMissingParameterError;
    data = *found;
    return kSuccess;
  }

  // Each call replaces the answer, so the last one counts; before the first, the answer is an
  // empty value.
  void AppendReturnData(const ScriptData& data) override { answer_ = data; }
  const ScriptData& GetReturnData() const override { return answer_; }

private:
  const ScriptRequestSetup& Setup() const {
    InterfacePtr<IScriptRequestSetup> setup(this, IID_ISCRIPTREQUESTSETUP);
    // The cast holds only while ScriptRequestSetup is the class registered for this interface on
    // the boss.
    return *static_cast<const ScriptRequestSetup*>(setup.get());  // lives with the boss
  }

  // If an ID occurs twice, the first one wins. The pointer leads into the setup's own vector, so
  // it must not be kept across a Set.
  const ScriptData* Find(ScriptID property) const {
    for (const auto& [id, value] : Setup().values_) {
      if (id == property) return &value;
    }
    return nullptr;
  }

  ScriptData answer_;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(ScriptRequestSetup, kScriptRequestSetupImpl);
HS_REGISTER_IMPLEMENTATION(ScriptRequestData, kScriptRequestDataImpl);

}  // namespace hs
