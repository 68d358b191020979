#include "host/runtime/Host.h"

#include "host/alerts/AlertScript.h"
#include "host/database/DataBase.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Faults.h"
#include "host/journal/Journal.h"
#include "host/objects/Boss.h"
#include "host/objects/ClassTable.h"
#include "host/objects/ImplementationTable.h"
#include "host/objects/ObjectModel.h"
#include "host/plugins/PlugInManager.h"
#include "host/plugins/PlugInResources.h"
#include "host/runtime/HostResources.h"
#include "host/runtime/HostSettings.h"
#include "host/runtime/MainThread.h"
#include "host/runtime/StringTables.h"
#include "host/session/ISession.h"
#include "host/tools/ToolState.h"

#include <algorithm>
#include <cassert>

namespace hs {

namespace {
Host* gHost = nullptr;
}

Host* Host::Get() { return gHost; }

Host::Host()
    : journal_(std::make_unique<Journal>()),
      faults_(std::make_unique<Faults>()),
      settings_(std::make_unique<HostSettings>()),
      classes_(std::make_unique<ClassTable>()),
      implementations_(std::make_unique<ImplementationTable>()),
      strings_(std::make_unique<StringTables>()),
      alerts_(std::make_unique<AlertScript>()),
      tools_(std::make_unique<ToolState>()) {
  assert(gHost == nullptr && "one host at a time");
  gHost = this;
  MainThread::Record();
  plugins_ = std::make_unique<PlugInManager>(*this);
  RegisterModule(HostResources(), ModuleRegistrations::List(), NewModuleOwner());
  OpenSession();
}

Host::~Host() {
  ShutDown(true);
  plugins_.reset();
  gHost = nullptr;
}

void Host::OpenSession() {
  sessionDb_ = std::make_unique<DataBase>(IDataBase::Kind::kSession);
  sessionDb_->CreateRoot(kSessionWorkspaceBoss);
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
  tools_->Clear();
  session_ = nullptr;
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

void Host::ShutDown(bool closeLibraries) {
  if (shutDown_) return;
  shutDown_ = true;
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
  for (const AddInDefinition& addIn : resources.addIns) {
    for (PMIID refused : classes_->AddInterfaces(addIn.boss, addIn.interfaces, owner))
      journal_->Record("resource", "class " + ToHex(addIn.boss) + " already binds " + ToHex(refused));
  }
  strings_->Add(resources.id, resources.strings, resources.errorStrings);
  for (const ToolDefinition& tool : resources.tools) tools_->Register(tool, owner);
}

void Host::WithdrawModule(int owner, PluginID id) {
  classes_->RemoveOwner(owner);
  implementations_->RemoveOwner(owner);
  tools_->RemoveOwner(owner);
  if (id.IsValid()) strings_->Remove(id);
}

void Host::AddDataBase(DataBase* db) { databases_.push_back(db); }

void Host::RemoveDataBase(DataBase* db) { std::erase(databases_, db); }

void Host::BossDestroyed(Boss* boss) {
  for (DataBase* db : databases_) db->ForgetBoss(boss);
}

}  // namespace hs
