#pragma once
// The running host: its registries, its session and its plug-ins.

#include "host/base/HostIDs.h"
#include "host/base/UIDRef.h"
#include "host/database/DataBaseHost.h"
#include "host/plugins/ModuleHost.h"
#include "host/session/SessionObjects.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace hs {

class AlertScript;
class Boss;
class ChangeRecorder;
class ClassTable;
class CommandProcessor;
class DataBase;
class DocumentManager;
class Faults;
class HostClock;
class HostUI;
class IdleTaskManager;
class MainLoop;
class ServiceRegistry;
class IDataBase;
class IPlugIn;
class IPMUnknown;
class ISession;
class ImplementationTable;
class Journal;
class PlugInManager;
class StringTables;
class ToolState;
struct HostSettings;
struct ImplementationRegistration;
struct PlugInResources;

// The host of one session. At most one exists at a time (zelhost makes one; tests make one per
// test through TestHost). Creating it records the main thread, registers the host's own bosses
// and implementations and opens the session: the session database with its workspace, the
// session, the application, the utilities and the command processor.
//
// Life cycle: LoadPlugIn for each plug-in (model first), StartUp (every start-up service once, in
// load order), the main loop, then ShutDown: every shut-down service once in reverse order, the
// session closed (open documents closed without signals, idle tasks uninstalled, scheduled commands
// and undo histories dropped, service providers and session objects released), Unload in reverse load order and, when asked, dlclose.
//
// The layers beneath reach each of the host's services through the service's own Running(), and
// the session, the object store's bookkeeping and module loading through the interfaces the host
// implements here; the host sets them all while it exists. Host::Get stays for the plug-ins.
class Host final : public SessionObjects, public DataBaseHost, public ModuleHost {
public:
  Host();
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // The running host, or null.
  static Host* Get();

  Journal& GetJournal() { return *journal_; }
  Faults& GetFaults() { return *faults_; }
  HostSettings& GetSettings() { return *settings_; }
  ClassTable& GetClasses() { return *classes_; }
  ImplementationTable& GetImplementations() { return *implementations_; }
  StringTables& GetStrings() { return *strings_; }
  AlertScript& GetAlerts() { return *alerts_; }
  ToolState& GetTools() { return *tools_; }
  PlugInManager& GetPlugIns() { return *plugins_; }
  CommandProcessor& GetCommands() { return *commands_; }
  ServiceRegistry& GetServices() { return *services_; }
  HostClock& GetClock() { return *clock_; }
  IdleTaskManager& GetIdleTasks() { return *idleTasks_; }
  MainLoop& GetMainLoop() { return *mainLoop_; }
  DocumentManager& GetDocuments() { return *documents_; }
  HostUI& GetUI() { return *ui_; }

  // Session objects; null once the session is closed.
  ISession* GetSession() const override { return session_; }
  IDataBase* GetSessionDataBase() const override;
  UIDRef GetWorkspaceRef() const override;
  IPMUnknown* GetApplicationBoss() const override { return application_; }
  IPMUnknown* GetUtilsBoss() const override { return utils_; }
  IPMUnknown* GetCommandProcessorBoss() const override { return commandProcessor_; }

  // Loads a plug-in library, or an in-process plug-in; false when it failed (journaled).
  bool LoadPlugIn(const std::filesystem::path& file);
  bool LoadPlugIn(IPlugIn* plugin, const std::filesystem::path& file = {});
  // Calls Startup of every start-up service, in load order. Runs once.
  void StartUp();
  // Runs the shut-down sequence above; with closeLibraries the plug-in libraries are dlclosed.
  // Runs once.
  void ShutDown(bool closeLibraries = true);
  bool IsShutDown() const { return shutDown_; }

  // Module bookkeeping, used while loading.
  int NewModuleOwner() override { return nextOwner_++; }
  void RegisterModule(const PlugInResources& resources, const std::vector<const ImplementationRegistration*>& records,
                      int owner) override;
  void WithdrawModule(int owner, PluginID id) override;

  ChangeRecorder* GetChangeRecorder() const override;

  // Bookkeeping of databases and bosses, called by them.
  void AddDataBase(DataBase* db) override;
  void RemoveDataBase(DataBase* db) override;
  const std::vector<DataBase*>& GetDataBases() const override { return databases_; }
  void BossDestroyed(Boss* boss) override;

private:
  void SetRunning(bool running);
  void OpenSession();
  void CloseSession();

  std::unique_ptr<Journal> journal_;
  std::unique_ptr<Faults> faults_;
  std::unique_ptr<HostSettings> settings_;
  std::unique_ptr<ClassTable> classes_;
  std::unique_ptr<ImplementationTable> implementations_;
  std::unique_ptr<StringTables> strings_;
  std::unique_ptr<AlertScript> alerts_;
  std::unique_ptr<ToolState> tools_;
  std::unique_ptr<ServiceRegistry> services_;
  std::unique_ptr<HostClock> clock_;
  std::unique_ptr<IdleTaskManager> idleTasks_;
  std::unique_ptr<CommandProcessor> commands_;
  std::unique_ptr<DocumentManager> documents_;
  std::unique_ptr<HostUI> ui_;
  std::unique_ptr<MainLoop> mainLoop_;
  std::unique_ptr<PlugInManager> plugins_;
  std::vector<DataBase*> databases_;
  std::unique_ptr<DataBase> sessionDb_;
  ISession* session_ = nullptr;
  IPMUnknown* sessionBoss_ = nullptr;
  IPMUnknown* application_ = nullptr;
  IPMUnknown* utils_ = nullptr;
  IPMUnknown* commandProcessor_ = nullptr;
  std::vector<IPMUnknown*> startedServices_;
  int nextOwner_ = 0;
  bool startedUp_ = false;
  bool shutDown_ = false;
};

}  // namespace hs
