/*
 * Carries a script's property request to the plug-in that serves it and journals the outcome. Get
 * and Set both end in Send, which finds a provider class in the resources of the loaded modules,
 * creates the provider, a script object and a request, fills the last two and then calls the
 * provider. The answer's code comes from the provider, and for a get its value comes from the
 * request's return data.
 */
#include "host/scripting/Script.h"

#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/plugins/PlugInManager.h"
#include "host/plugins/PlugInResources.h"
#include "host/journal/PlugInCall.h"
#include "host/scripting/IScript.h"
#include "host/scripting/IScriptProvider.h"
#include "host/scripting/detail/ScriptSetup.h"

#include <algorithm>
#include <string>

namespace hs {

namespace {

template <class T>
bool ListHolds(const std::vector<T>& values, const T& value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

// The provider class of the property on objects of the kind, in load order; none when no module
// lists one.
ClassID FindScriptProvider(ScriptObjectKind kind, ScriptID property) {
  for (const PlugInManager::Module& module : PlugInManager::Running()->GetModules()) {
    // Modules that are not loaded or have no resources cannot serve a request, even if an earlier
    // load listed the property.
    if (module.state != PlugInManager::State::kLoaded || !module.resources) continue;
    for (const ScriptElementDefinition& element : module.resources->scriptElements) {
      // Several elements may carry the same script ID. If no provider matches the first of them,
      // the search goes on with the next element and then the next module.
      if (element.scriptId != property) continue;
      for (const ScriptProviderDefinition& provider : module.resources->scriptProviders) {
        // One provider has to list both the object kind and the element. Elements are matched by
        // their own id here, not by the script ID compared above.
        if (ListHolds(provider.objects, kind) && ListHolds(provider.elements, element.id)) return provider.boss;
      }
    }
  }
  return ClassID();
}

const char* RequestKindName(IScriptRequestData::RequestKind kind) {
  switch (kind) {
    case IScriptRequestData::kGet: return "get";
    case IScriptRequestData::kSet: return "set";
    case IScriptRequestData::kCreate: return "create";
    case IScriptRequestData::kDelete: return "delete";
  }
  // Reached when a number outside the four enumerators was cast to the kind.
  return "request";
}

void JournalRequest(const ScriptObjectRef& object, IScriptRequestData::RequestKind kind, ScriptID property, const ScriptData& value,
            ErrorCode result) {
  std::string text = ScriptObjectKindName(object.kind);
  if (!object.object.IsNull()) text += " " + std::to_string(object.object.GetUID());
  // The range is written half-open: start 3 and end 7 give "[3, 7)", and a caret at 3 gives "[3,
  // 3)".
  if (object.kind == ScriptObjectKind::kText) text += " [" + std::to_string(object.start) + ", " + std::to_string(object.end) + ")";
  text += std::string(" ") + RequestKindName(kind) + " " + ScriptIDText(property) + " " + value.TypeName() + " result " +
          std::to_string(static_cast<int32>(result));
  Journal::Write("script", text);
}

}  // namespace

ScriptAnswer Script::Get(const ScriptObjectRef& object, ScriptID property) {
  return Send(object, IScriptRequestData::kGet, property);
}

ScriptAnswer Script::Set(const ScriptObjectRef& object, std::vector<std::pair<ScriptID, ScriptData>> values) {
  // The first pair names the property being set; further pairs only travel along as extra request
  // data. An empty list sends property 0 with no value.
  const ScriptID property = values.empty() ? 0 : values.front().first;
  return Send(object, IScriptRequestData::kSet, property, std::move(values));
}

ScriptAnswer Script::Send(const ScriptObjectRef& object, IScriptRequestData::RequestKind kind, ScriptID property,
                          std::vector<std::pair<ScriptID, ScriptData>> values) {
  ScriptAnswer answer;
  // Copied now because values is moved into the request below, while the journal still needs the
  // first value afterwards.
  const ScriptData given = values.empty() ? ScriptData() : values.front().second;
  const ClassID providerClass = FindScriptProvider(object.kind, property);
  InterfacePtr<IScriptProvider> provider(
      providerClass.IsValid() ? static_cast<IScriptProvider*>(CreateObject(providerClass, IID_ISCRIPTPROVIDER)) : nullptr);
  InterfacePtr<IScript> script(static_cast<IScript*>(CreateObject(kScriptObjectBoss, IID_ISCRIPT)));
  InterfacePtr<IScriptRequestData> request(static_cast<IScriptRequestData*>(CreateObject(kScriptRequestDataBoss, IID_ISCRIPTREQUESTDATA)));
  // Any of the three being null ends the request before plug-in code runs; the answer then keeps
  // the code and value it was constructed with.
  if (!provider || !script || !request) {
    Journal::Write("script", "no provider of " + ScriptIDText(property) + " on " + ScriptObjectKindName(object.kind));
    JournalRequest(object, kind, property, given, answer.code);
    return answer;
  }
  // The setup interfaces belong to the same objects as script and request. Both have to be filled
  // before the provider is called, since it reads the object, kind and property from them.
  InterfacePtr<IScriptObjectSetup>(script, IID_ISCRIPTOBJECTSETUP)->Set(object);
  InterfacePtr<IScriptRequestSetup>(request, IID_ISCRIPTREQUESTSETUP)->Set(kind, property, std::move(values));
  ErrorCode result = kFailure;
  const bool ran = CallPlugIn("IScriptProvider::AccessProperty", [&] {
    result = provider->PreAccessProperty(request, script);
    // A provider can veto the request in the pre-access step; its error code then becomes the
    // answer and the property is not accessed.
    if (result == kSuccess) result = provider->AccessProperty(request, script);
  });
  // If the guarded call did not run through, result may hold the code of the pre-access step, so
  // it is replaced by kFailure.
  answer.code = ran ? result : kFailure;
  // The value is taken even when the provider answered an error, so callers should check the code
  // before using it.
  if (ran && kind == IScriptRequestData::kGet) answer.value = request->GetReturnData();
  JournalRequest(object, kind, property, kind == IScriptRequestData::kGet ? answer.value : given, answer.code);
  return answer;
}

}  // namespace hs
