#pragma once
// Loading and unloading of the plug-ins.

#include "host/base/HostIDs.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hs {

class ModuleHost;
class SessionObjects;
class IPlugIn;
struct PlugInResources;

// The modules the host has loaded, in load order. A shared object is opened with
// RTLD_NOW | RTLD_LOCAL and its GetPlugIn called once; an in-process plug-in (one linked into a
// test binary) is handed over as an object. A module whose opening, GetPlugIn or Load fails is
// journaled and withdrawn (its bosses, implementations and tables go); the host goes on without
// it. A withdrawn shared object stays open until CloseLibraries, as objects of its code may
// exist until the session closes.
class PlugInManager {
public:
  // The running host's plug-in manager, or null while no host runs; the host sets it for its lifetime.
  static PlugInManager* Running();
  static void SetRunning(PlugInManager* running);

  // kLoading while the plug-in's Load runs.
  enum class State { kLoading, kLoaded, kFailed, kUnloaded };

  struct Module {
    std::string name;
    std::filesystem::path file;
    void* handle = nullptr;
    IPlugIn* plugin = nullptr;
    const PlugInResources* resources = nullptr;
    PluginID id;
    int owner = -1;
    State state = State::kFailed;
    bool inProcess = false;
  };

  PlugInManager(ModuleHost& host, SessionObjects& session);
  ~PlugInManager();
  PlugInManager(const PlugInManager&) = delete;
  PlugInManager& operator=(const PlugInManager&) = delete;

  bool Load(const std::filesystem::path& file);
  // An in-process plug-in; its file is the given one, else the file holding its code.
  bool Load(IPlugIn* plugin, const std::filesystem::path& file = {});
  // Unload on every loaded module, newest first.
  void UnloadAll();
  // dlclose on every shared object, newest first.
  void CloseLibraries();

  const std::vector<Module>& GetModules() const { return modules_; }
  bool HasFailures() const { return !failures_.empty(); }
  // One line per module that failed to load, in order: "NAME: why".
  const std::vector<std::string>& GetFailures() const { return failures_; }
  bool IsLoaded(int owner) const;
  // The file of the plug-in with that ID, once loaded and while its Load runs (a plug-in finds its
  // resources beside its file).
  std::optional<std::filesystem::path> FindFile(PluginID id) const;

private:
  bool Register(Module module);
  void Fail(Module& module, const std::string& why);
  void NoteFailure(const std::string& name, const std::string& why);

  ModuleHost& host_;
  SessionObjects& session_;
  std::vector<Module> modules_;
  std::vector<std::string> failures_;
};

}  // namespace hs
