/*
 * Routes menu actions to the components that handle them, for state refreshes and for performing.
 * The static entry points forward to the running UI's instance, which finds an action's definition
 * in the loaded modules, asks the suppression providers, then calls the component of the class the
 * definition names. Components are created on first use and cached with the preset states in the
 * instance until Clear drops both.
 */
#include "host/actions/Actions.h"

#include "host/actions/IActionComponent.h"
#include "host/actions/SuppressedUI.h"
#include "host/base/HostConstants.h"
#include "host/documents/DocumentManager.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/plugins/PlugInManager.h"
#include "host/journal/PlugInCall.h"
#include "host/plugins/StringTables.h"
#include "host/session/IActiveContext.h"
#include "host/session/ISession.h"
#include "host/views/HostUI.h"

namespace hs {

namespace {

Actions* RunningActions() {
  HostUI* ui = HostUI::Running();
  return ui ? &ui->GetActions() : nullptr;
}

IActiveContext* SessionActiveContext() {
  ISession* session = GetExecutionContextSession();
  InterfacePtr<IActiveContext> context(session, IID_IACTIVECONTEXT);
  // The session holds its active context as long as it lives.
  return context.get();
}

}  // namespace

Actions::~Actions() { Clear(); }

// Without a running UI the result is empty, not one entry per action, so callers must check the
// size before indexing.
std::vector<Actions::Result> Actions::Refresh(const std::vector<ActionID>& actions) {
  Actions* running = RunningActions();
  return running ? running->RefreshStates(actions) : std::vector<Result>();
}

bool Actions::Perform(ActionID action) {
  Actions* running = RunningActions();
  return running && running->PerformAction(action);
}

void Actions::Preset(ActionID action, int16 state) {
  if (Actions* running = RunningActions()) running->SetHostState(action, state);
}

// The first loaded module that declares the action wins when several do. The pointer refers into
// that module's resource table, so it is borrowed and must not outlive the table.
const ActionDefinition* Actions::FindDefinition(ActionID action) {
  for (const PlugInManager::Module& module : PlugInManager::Running()->GetModules()) {
    if (module.state != PlugInManager::State::kLoaded || !module.resources) continue;
    for (const ActionDefinition& definition : module.resources->actions) {
      if (definition.id == action) return &definition;
    }
  }
  return nullptr;
}

// A failed creation is cached as null too, so it is journaled once and not tried again until
// Clear; callers must handle null.
IActionComponent* Actions::Component(ClassID componentClass) {
  auto found = components_.find(componentClass);
  if (found != components_.end()) return found->second;
  IActionComponent* component = CreateObject2<IActionComponent>(componentClass);
  if (!component) Journal::Write("action", "no component of class " + ToHex(componentClass));
  components_[componentClass] = component;
  return component;
}

std::vector<Actions::Result> Actions::RefreshStates(const std::vector<ActionID>& actions) {
  std::vector<Result> results(actions.size());
  const bool hasFront = DocumentManager::Running()->GetFront().GetDataBase() != nullptr;
  // The entries of each component, in the order asked.
  std::map<ClassID, std::vector<std::size_t>> byComponent;
  // The map sorts by class ID, so this keeps the order in which components first appear. For
  // actions of classes 5, 3, 5 it holds 5, 3, and class 5 gets the indices 0 and 2.
  std::vector<ClassID> order;
  for (std::size_t i = 0; i < actions.size(); ++i) {
    Result& result = results[i];
    result.action = actions[i];
    const ActionDefinition* definition = FindDefinition(actions[i]);
    auto preset = hostStates_.find(actions[i]);
    // The host's state: one set for the action, else by its enabling.
    const bool waitsForDocument = definition && definition->enabling == ActionEnabling::kWithFrontDocument && !hasFront;
    // A preset wins even when the action waits for a document and none is in front.
    result.state = preset != hostStates_.end() ? preset->second
                   : waitsForDocument         ? int16(kActionDisabled)
                                              : int16(kActionEnabled);
    // Suppression overrides a preset, and skipping the rest keeps the action out of its
    // component's list.
    if (suppressed::CheckAction(actions[i])) {
      result.suppressed = true;
      result.state = kActionDisabled;
      continue;
    }
    // An unregistered action has no component to ask and keeps the host's state.
    if (!definition) continue;
    const ClassID component = definition->component;
    if (!byComponent.contains(component)) order.push_back(component);
    byComponent[component].push_back(i);
  }
  for (ClassID componentClass : order) {
    IActionComponent* component = Component(componentClass);
    // Without a component its actions still appear in the results, with the host's states.
    if (!component) continue;
    std::vector<ActionStateList::Entry> entries;
    for (std::size_t i : byComponent[componentClass]) entries.push_back({results[i].action, results[i].state, {}, false});
    ActionStateList list(std::move(entries));
    Journal::Write("action", "refresh " + std::to_string(list.Length()) + " on " + ToHex(componentClass));
    CallPlugIn("IActionComponent::RefreshActionStates",
               [&] { component->RefreshActionStates(SessionActiveContext(), &list, nullptr, nullptr); });
    // Entry n was built from indices[n], and the list offers no way to add or remove entries, so
    // the position alone leads back to the result. With indices 0 and 2, entry 1 goes to
    // results[2].
    const std::vector<std::size_t>& indices = byComponent[componentClass];
    for (std::size_t n = 0; n < indices.size(); ++n) {
      const ActionStateList::Entry& entry = list.Entries()[n];
      Result& result = results[indices[n]];
      result.state = entry.state;
      if (entry.textSet) result.text = StringTables::Translate(entry.text.GetUTF8String());
    }
  }
  for (const Result& result : results) {
    Journal::Write("action", "state " + ToHex(result.action) + " = " +
                                 (result.suppressed ? std::string("suppressed") : std::to_string(result.state)) +
                                 (result.text.empty() ? "" : " \"" + result.text + "\""));
  }
  return results;
}

// Registration is checked before the providers are asked, so they never hear of an unknown action
// here. The action's state is not consulted: a disabled one still reaches its component.
bool Actions::PerformAction(ActionID action) {
  const ActionDefinition* definition = FindDefinition(action);
  if (!definition) {
    Journal::Write("action", "perform " + ToHex(action) + ": not registered");
    return false;
  }
  if (suppressed::CheckAction(action)) {
    Journal::Write("action", "perform " + ToHex(action) + ": suppressed");
    return false;
  }
  IActionComponent* component = Component(definition->component);
  if (!component) return false;
  IActiveContext* context = SessionActiveContext();
  Journal::Write("action", "perform " + ToHex(action) + (context && context->GetContextDocument() ? " with" : " without") +
                               " a front document");
  return CallPlugIn("IActionComponent::PerformAction",
                    [&] { component->PerformAction(context, action, nullptr, nullptr); });
}

// Null entries stand for failed creations and have nothing to release. Emptying the map makes a
// second call harmless, which matters because the destructor calls this again after an explicit
// Clear.
void Actions::Clear() {
  for (auto& [componentClass, component] : components_) {
    if (component) component->Release();
  }
  components_.clear();
  hostStates_.clear();
}

}  // namespace hs
