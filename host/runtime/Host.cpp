/*
 * Builds, wires and tears down the runtime that plug-ins work in. The constructor creates the
 * services, publishes them through their static running pointers, registers the host's own module
 * and opens the session. StartUp then starts the service providers; ShutDown stops them in
 * reverse, closes the session and unloads the plug-ins, and the destructor calls it before freeing
 * anything. The module and bookkeeping methods act as a hub: they pass registrations, withdrawals
 * and the end of a database or boss on to the registries that keep entries for them.
 */
#include "host/runtime/Host.h"

#include "host/alerts/AlertScript.h"
#include "host/commands/CommandProcessor.h"
#include "host/idle/IdleTaskManager.h"
#include "host/notify/Subject.h"
#include "host/objects/InterfacePtr.h"
#include "host/runner/MainLoop.h"
#include "host/idle/HostClock.h"
#include "host/journal/PlugInCall.h"
#include "host/services/IStartupShutdownService.h"
#include "host/services/ServiceRegistry.h"
#include "host/database/DataBase.h"
#include "host/documents/DocumentManager.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Faults.h"
#include "host/journal/Journal.h"
#include "host/base/PMString.h"
#include "host/events/EventLoop.h"
#include "host/events/HostEvents.h"
#include "host/drawing/DrawEvents.h"
#include "host/objects/Boss.h"
#include "host/objects/ClassTable.h"
#include "host/objects/ImplementationTable.h"
#include "host/objects/ObjectModel.h"
#include "host/plugins/PlugInManager.h"
#include "host/plugins/PlugInResources.h"
#include "host/runtime/HostResources.h"
#include "host/base/HostSettings.h"
#include "host/base/MainThread.h"
#include "host/plugins/StringTables.h"
#include "host/selection/ActiveSelections.h"
#include "host/session/ISession.h"
#include "host/tools/ToolState.h"
#include "host/views/HostUI.h"
#include "host/views/ViewDamage.h"

#include <algorithm>
#include <cassert>

namespace hs {

namespace {
Host* gHost = nullptr;
}

Host* Host::Get() { return gHost; }

// Members are initialized in the order Host.h declares them, whatever the order of this list, and
// the references passed here depend on it: services_ and faults_ must come before commands_,
// clock_ before idleTasks_, and commands_ before documents_.
Host::Host()
    : journal_(std::make_unique<Journal>()),
      faults_(std::make_unique<Faults>()),
      settings_(std::make_unique<HostSettings>()),
      classes_(std::make_unique<ClassTable>()),
      implementations_(std::make_unique<ImplementationTable>()),
      strings_(std::make_unique<StringTables>()),
      alerts_(std::make_unique<AlertScript>()),
      tools_(std::make_unique<ToolState>()),
      services_(std::make_unique<ServiceRegistry>()),
      clock_(std::make_unique<HostClock>()),
      idleTasks_(std::make_unique<IdleTaskManager>(*clock_)),
      commands_(std::make_unique<CommandProcessor>(*services_, *faults_, *this)),
      documents_(std::make_unique<DocumentManager>(*commands_, *settings_, *faults_)),
      ui_(std::make_unique<HostUI>()) {
  assert(gHost == nullptr && "one host at a time");
  gHost = this;
  SetRunning(true);
  // mainLoop_ and plugins_ were still null when SetRunning(true) ran, so each is published
  // separately once it exists.
  mainLoop_ = std::make_unique<MainLoop>(*this);
  EventLoop::SetRunning(mainLoop_.get());
  MainThread::Record();
  plugins_ = std::make_unique<PlugInManager>(*this, *this);
  PlugInManager::SetRunning(plugins_.get());
  commands_->SetChangeWatcher(&ui_->GetViewDamage());
  commands_->SetStepListener(&selection::StepDelivered);
  // nextOwner_ starts at 0, so the host's module gets owner 0 and later modules get 1, 2 and so
  // on. This must precede OpenSession, which creates bosses defined in this table.
  RegisterModule(HostResources(), ModuleRegistrations::List(), NewModuleOwner());
  OpenSession();
}

Host::~Host() {
  // Needs the services intact, so it comes before the resets. It returns at once if ShutDown has
  // already run, whatever closeLibraries was then.
  ShutDown(true);
  PlugInManager::SetRunning(nullptr);
  plugins_.reset();
  EventLoop::SetRunning(nullptr);
  mainLoop_.reset();
  // The watcher lives inside ui_, which is freed before commands_; unhooking it first keeps
  // commands_ from holding a dangling pointer.
  commands_->SetChangeWatcher(nullptr);
  commands_->SetStepListener(nullptr);
  HostUI::SetRunning(nullptr);
  HostEvents::SetRunning(nullptr);
  DrawEvents::SetRunning(nullptr);
  ui_.reset();
  // Users go before what they were built on: documents_, then commands_, then services_. Each
  // running pointer is cleared before its object is freed, so a lookup during the teardown finds
  // null instead of a dead object.
  DocumentManager::SetRunning(nullptr);
  documents_.reset();
  CommandProcessor::SetRunning(nullptr);
  commands_.reset();
  IdleTaskManager::SetRunning(nullptr);
  idleTasks_.reset();
  ServiceRegistry::SetRunning(nullptr);
  services_.reset();
  SetRunning(false);
  gHost = nullptr;
}

// With false no member is dereferenced, which lets the destructor call this after ui_ is gone.
// With true ui_ must exist, since its event and drawing parts are published too.
void Host::SetRunning(bool running) {
  Journal::SetRunning(running ? journal_.get() : nullptr);
  Faults::SetRunning(running ? faults_.get() : nullptr);
  HostSettings::SetRunning(running ? settings_.get() : nullptr);
  ClassTable::SetRunning(running ? classes_.get() : nullptr);
  ImplementationTable::SetRunning(running ? implementations_.get() : nullptr);
  StringTables::SetRunning(running ? strings_.get() : nullptr);
  PMString::SetTranslator(running ? &StringTables::Translate : nullptr);
  AlertScript::SetRunning(running ? alerts_.get() : nullptr);
  ToolState::SetRunning(running ? tools_.get() : nullptr);
  ServiceRegistry::SetRunning(running ? services_.get() : nullptr);
  HostClock::SetRunning(running ? clock_.get() : nullptr);
  IdleTaskManager::SetRunning(running ? idleTasks_.get() : nullptr);
  CommandProcessor::SetRunning(running ? commands_.get() : nullptr);
  DocumentManager::SetRunning(running ? documents_.get() : nullptr);
  HostUI::SetRunning(running ? ui_.get() : nullptr);
  HostEvents::SetRunning(running ? &ui_->GetEvents() : nullptr);
  DrawEvents::SetRunning(running ? &ui_->GetDrawing() : nullptr);
  EventLoop::SetRunning(running ? mainLoop_.get() : nullptr);
  PlugInManager::SetRunning(running ? plugins_.get() : nullptr);
  SessionObjects::SetRunning(running ? this : nullptr);
  DataBaseHost::SetRunning(running ? this : nullptr);
}

void Host::OpenSession() {
  sessionDb_ = std::make_unique<DataBase>(IDataBase::Kind::kSession);
  sessionDb_->CreateRoot(kSessionWorkspaceBoss);
  // These four references are held as raw pointers and given back in CloseSession, so a boss added
  // here needs an entry in the release loop there.
  sessionBoss_ = CreateObject(kSessionBoss, IID_IBOSS);
  application_ = CreateObject(kApplicationBoss, IID_IBOSS);
  utils_ = CreateObject(kUtilsBoss, IID_IBOSS);
  commandProcessor_ = CreateObject(kCommandProcessorBoss, IID_IBOSS);
  if (IPMUnknown* session = sessionBoss_ ? sessionBoss_->QueryInterface(IID_ISESSION) : nullptr) {
    session_ = static_cast<ISession*>(session);
    session_->Release();  // the boss stays alive through sessionBoss_
  }
}

void Host::CloseSession() {
  ui_->Close();
  documents_->CloseAllSilently();
  idleTasks_->Clear();
  commands_->Clear();
  mainLoop_->SetPlatformPump({});
  mainLoop_->SetToolkitEvents({});
  services_->Clear();
  tools_->Clear();
  // session_ holds no reference of its own, so it is nulled before the boss behind it is released.
  session_ = nullptr;
  // Releases in reverse order of creation, the session last. The session database outlives all
  // four.
  for (IPMUnknown** boss : {&commandProcessor_, &utils_, &application_, &sessionBoss_}) {
    if (*boss) (*boss)->Release();
    *boss = nullptr;
  }
  sessionDb_.reset();
}

IDataBase* Host::GetSessionDataBase() const { return sessionDb_.get(); }

UIDRef Host::GetWorkspaceRef() const {
  return sessionDb_ ? UIDRef(sessionDb_.get(), sessionDb_->GetRootUID()) : UIDRef();
}

bool Host::LoadPlugIn(const std::filesystem::path& file) { return plugins_->Load(file); }

bool Host::LoadPlugIn(IPlugIn* plugin, const std::filesystem::path& file) { return plugins_->Load(plugin, file); }

void Host::StartUp() {
  MainThread::Check("Host::StartUp");
  if (startedUp_) return;
  // Set before the loop, so a StartUp call made from inside a service's Startup returns without
  // starting anything twice.
  startedUp_ = true;
  for (IPMUnknown* provider : services_->FindProviders(kStartupShutdownService)) {
    InterfacePtr<IStartupShutdownService> service(provider, IID_ISTARTUPSHUTDOWN);
    if (!service) continue;
    Journal::Write("startup", "start " + ToHex(GetClass(provider)));
    CallPlugIn("IStartupShutdownService::Startup", [&] { service->Startup(); });
    // This reference belongs to startedServices_ and is given back in ShutDown. Providers skipped
    // above never enter the list, so they are not stopped either.
    provider->AddRef();
    startedServices_.push_back(provider);
  }
}

void Host::ShutDown(bool closeLibraries) {
  MainThread::Check("Host::ShutDown");
  if (shutDown_) return;
  shutDown_ = true;
  // Taking from the back reverses the start order: providers started as A, B, C stop as C, B, A.
  // The list is empty if StartUp never ran, and only the steps below remain.
  while (!startedServices_.empty()) {
    IPMUnknown* provider = startedServices_.back();
    startedServices_.pop_back();
    InterfacePtr<IStartupShutdownService> service(provider, IID_ISTARTUPSHUTDOWN);
    Journal::Write("startup", "stop " + ToHex(GetClass(provider)));
    if (service) CallPlugIn("IStartupShutdownService::Shutdown", [&] { service->Shutdown(); });
    provider->Release();
  }
  // Session objects, commands and providers may run plug-in code when released, so they must go
  // while the libraries are still loaded.
  CloseSession();
  plugins_->UnloadAll();
  if (closeLibraries) plugins_->CloseLibraries();
}

void Host::RegisterModule(const PlugInResources& resources, const std::vector<const ImplementationRegistration*>& records,
                          int owner) {
  for (const ImplementationRegistration* record : records) {
    if (!implementations_->Add(*record, owner))
      journal_->Record("resource", "implementation " + ToHex(record->id) + " registered twice; first kept");
  }
  for (const BossDefinition& boss : resources.bosses) {
    if (!classes_->Define(boss, owner)) journal_->Record("resource", "class " + ToHex(boss.id) + " defined twice");
  }
  // Add-ins follow the module's own bosses, so they can extend a class defined in the same table.
  // Refused interfaces are journaled and the registration carries on.
  for (const AddInDefinition& addIn : resources.addIns) {
    for (PMIID refused : classes_->AddInterfaces(addIn.boss, addIn.interfaces, owner))
      journal_->Record("resource", "class " + ToHex(addIn.boss) + " already binds " + ToHex(refused));
  }
  for (const InterfaceBinding& binding : resources.uidObjectInterfaces) classes_->AddUIDObjectInterface(binding, owner);
  strings_->Add(resources.id, resources.strings, resources.errorStrings);
  for (const ToolDefinition& tool : resources.tools) tools_->Register(tool, owner);
  services_->Add(resources.serviceProviders, owner);
}

// Undoes RegisterModule by owner number. Strings are the exception: they were added under the
// plug-in's id, so they are removed only when a valid id is given.
void Host::WithdrawModule(int owner, PluginID id) {
  classes_->RemoveOwner(owner);
  implementations_->RemoveOwner(owner);
  tools_->RemoveOwner(owner);
  services_->RemoveOwner(owner);
  if (id.IsValid()) strings_->Remove(id);
}

void Host::AddDataBase(DataBase* db) { databases_.push_back(db); }

void Host::RemoveDataBase(DataBase* db) {
  std::erase(databases_, db);
  commands_->ForgetDataBase(db);
}

void Host::BossDestroyed(Boss* boss) {
  // Clears the pointers that databases, subjects and idle tasks may still have to the dying boss.
  // ForgetBoss must not add or remove databases, as that would invalidate this loop's iterators.
  for (DataBase* db : databases_) db->ForgetBoss(boss);
  Subject::ForgetObserverBoss(boss);
  idleTasks_->ForgetBoss(boss);
}

// The command processor is itself the change recorder; the conversion to the base type needs its
// full definition, hence the body here and not in the header.
ChangeRecorder* Host::GetChangeRecorder() const { return commands_.get(); }

}  // namespace hs
