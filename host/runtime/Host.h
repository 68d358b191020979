#pragma once
// The running host: its registries, its session and its plug-ins.

#include "host/base/HostIDs.h"
#include "host/base/UIDRef.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace hs {

class AlertScript;
class Boss;
class ChangeRecorder;
class ClassTable;
class DataBase;
class Faults;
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
// session, the application, the utilities and the command processor. ShutDown (or deletion)
// closes the session, unloads the plug-ins in reverse load order and, when asked, closes their
// libraries.
class Host {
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

  // Session objects; null once the session is closed.
  ISession* GetSession() const { return session_; }
  IDataBase* GetSessionDataBase() const;
  UIDRef GetWorkspaceRef() const;
  IPMUnknown* GetApplicationBoss() const { return application_; }
  IPMUnknown* GetUtilsBoss() const { return utils_; }
  IPMUnknown* GetCommandProcessorBoss() const { return commandProcessor_; }

  // Loads a plug-in library, or an in-process plug-in; false when it failed (journaled).
  bool LoadPlugIn(const std::filesystem::path& file);
  bool LoadPlugIn(IPlugIn* plugin, const std::filesystem::path& file = {});
  // Closes the session, unloads the plug-ins and, with closeLibraries, dlcloses them. Runs once.
  void ShutDown(bool closeLibraries = true);
  bool IsShutDown() const { return shutDown_; }

  // Module bookkeeping, used while loading.
  int NewModuleOwner() { return nextOwner_++; }
  void RegisterModule(const PlugInResources& resources, const std::vector<const ImplementationRegistration*>& records,
                      int owner);
  void WithdrawModule(int owner, PluginID id);

  ChangeRecorder* GetChangeRecorder() const { return recorder_; }
  void SetChangeRecorder(ChangeRecorder* recorder) { recorder_ = recorder; }

  // Bookkeeping of databases and bosses, called by them.
  void AddDataBase(DataBase* db);
  void RemoveDataBase(DataBase* db);
  const std::vector<DataBase*>& GetDataBases() const { return databases_; }
  void BossDestroyed(Boss* boss);

private:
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
  std::unique_ptr<PlugInManager> plugins_;
  std::vector<DataBase*> databases_;
  std::unique_ptr<DataBase> sessionDb_;
  ISession* session_ = nullptr;
  IPMUnknown* sessionBoss_ = nullptr;
  IPMUnknown* application_ = nullptr;
  IPMUnknown* utils_ = nullptr;
  IPMUnknown* commandProcessor_ = nullptr;
  ChangeRecorder* recorder_ = nullptr;
  int nextOwner_ = 0;
  bool shutDown_ = false;
};

}  // namespace hs
