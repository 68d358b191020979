/*
 * Brings plug-ins into the host and takes them out again. Both Load overloads build a Module and
 * pass it to Register, which collects its tables, registers them with the ModuleHost under a new
 * owner number and then runs the plug-in's own Load. A failure before Register leaves only a line
 * in the failure list; one inside it also keeps the module's entry, marked kFailed. UnloadAll and
 * CloseLibraries are separate steps, so objects whose code lies in a library can be destroyed
 * between them.
 */
#include "host/plugins/PlugInManager.h"

#include "host/journal/Journal.h"
#include "host/objects/ImplementationRegistration.h"
#include "host/plugins/IPlugIn.h"
#include "host/plugins/PlugInResources.h"
#include "host/plugins/ModuleHost.h"
#include "host/session/SessionObjects.h"
#include "host/base/MainThread.h"
#include "host/journal/PlugInCall.h"

#include <dlfcn.h>

#include <system_error>

namespace hs {

namespace {

std::filesystem::path FileOfAddress(const void* address) {
  Dl_info info{};
  // dladdr returns 0 when the address lies in no loaded object; the empty path then tells the
  // caller that the file is unknown.
  if (dladdr(address, &info) == 0 || !info.dli_fname) return {};
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(info.dli_fname, error);
  return error ? std::filesystem::path(info.dli_fname) : path;
}

}  // namespace

PlugInManager::PlugInManager(ModuleHost& host, SessionObjects& session) : host_(host), session_(session) {}

PlugInManager::~PlugInManager() { CloseLibraries(); }

bool PlugInManager::Load(const std::filesystem::path& file) {
  MainThread::Check("PlugInManager::Load");
  Module module;
  module.name = file.filename().string();
  module.file = file;
  // Clears an error left by earlier loader calls, so the text read below belongs to this dlopen.
  dlerror();
  // RTLD_NOW makes an unresolved symbol fail here rather than at some later call; RTLD_LOCAL keeps
  // the plug-in's symbols from resolving those of libraries loaded after it.
  module.handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module.handle) {
    const char* why = dlerror();
    NoteFailure(module.name, why ? why : "dlopen failed");
    return false;
  }
  void* symbol = dlsym(module.handle, "GetPlugIn");
  if (!symbol) {
    NoteFailure(module.name, "no GetPlugIn");
    dlclose(module.handle);
    return false;
  }
  auto getPlugIn = reinterpret_cast<GetPlugInFunction>(symbol);
  // The result is not needed: if the call does not complete, module.plugin is still null and the
  // check below rejects the module.
  CallPlugIn("GetPlugIn", [&] { module.plugin = getPlugIn(); });
  if (!module.plugin) {
    NoteFailure(module.name, "GetPlugIn gave no plug-in");
    dlclose(module.handle);
    return false;
  }
  // Prefers the path the loader reports to the requested one, which may be relative or a bare name
  // found on the search path.
  std::filesystem::path loaded = FileOfAddress(symbol);
  if (!loaded.empty()) module.file = loaded;
  return Register(std::move(module));
}

bool PlugInManager::Load(IPlugIn* plugin, const std::filesystem::path& file) {
  MainThread::Check("PlugInManager::Load");
  Module module;
  module.plugin = plugin;
  module.inProcess = true;
  module.file = file.empty() ? FileOfAddress(static_cast<const void*>(plugin)) : file;
  module.name = "in-process";
  return Register(std::move(module));
}

void PlugInManager::NoteFailure(const std::string& name, const std::string& why) {
  failures_.push_back(name + ": " + why);
  Journal::Write("plugin", "load failed " + name + ": " + why);
}

// Leaves the entry in modules_ and its library open. It can run before RegisterModule, so
// WithdrawModule must accept an owner with nothing registered and an ID not yet set.
void PlugInManager::Fail(Module& module, const std::string& why) {
  module.state = State::kFailed;
  NoteFailure(module.name, why);
  host_.WithdrawModule(module.owner, module.id);
}

bool PlugInManager::Register(Module incoming) {
  modules_.push_back(std::move(incoming));
  // This reference points into the vector, so no other module may be added until Register returns.
  Module& module = modules_.back();
  module.owner = host_.NewModuleOwner();
  std::vector<const ImplementationRegistration*> registrations;
  const PlugInResources* resources = nullptr;
  bool ok = CallPlugIn("IPlugIn::GetRegistrations", [&] { module.plugin->GetRegistrations(registrations); }) &&
            CallPlugIn("IPlugIn::GetResources", [&] { resources = module.plugin->GetResources(); });
  if (!ok || !resources) {
    Fail(module, "no registrations or resources");
    return false;
  }
  module.resources = resources;
  module.id = resources->id;
  // Until here failures are reported under the file name or "in-process".
  if (!resources->name.empty()) module.name = resources->name;
  // Comes before the plug-in's Load, so that Load can already rely on its own classes and strings.
  host_.RegisterModule(*resources, registrations, module.owner);
  CallPlugIn("IPlugIn::SetPluginID", [&] { module.plugin->SetPluginID(resources->id); });
  bool16 loaded = kFalse;
  // Lets FindFile answer while Load runs; IsLoaded still says false.
  module.state = State::kLoading;
  if (!CallPlugIn("IPlugIn::Load", [&] { loaded = module.plugin->Load(session_.GetSession()); }) || !loaded) {
    Fail(module, "Load failed");
    return false;
  }
  module.state = State::kLoaded;
  Journal::Write("plugin", "loaded " + module.name + " " + ToHex(module.id));
  return true;
}

void PlugInManager::UnloadAll() {
  for (auto it = modules_.rbegin(); it != modules_.rend(); ++it) {
    if (it->state != State::kLoaded) continue;
    IPlugIn* plugin = it->plugin;
    CallPlugIn("IPlugIn::Unload", [&] { plugin->Unload(); });
    // Set whatever Unload returned, so a second UnloadAll does not call the plug-in again.
    it->state = State::kUnloaded;
    Journal::Write("plugin", "unloaded " + it->name);
  }
}

void PlugInManager::CloseLibraries() {
  for (auto it = modules_.rbegin(); it != modules_.rend(); ++it) {
    if (!it->handle) continue;
    dlclose(it->handle);
    // A later run, such as the destructor's after an explicit call, skips this module. The entry
    // remains, but its plugin and resources pointers may lead into the closed library and must not
    // be followed.
    it->handle = nullptr;
    Journal::Write("plugin", "closed " + it->name);
  }
}

bool PlugInManager::IsLoaded(int owner) const {
  for (const Module& module : modules_) {
    if (module.owner == owner) return module.state == State::kLoaded;
  }
  return false;
}

std::optional<std::filesystem::path> PlugInManager::FindFile(PluginID id) const {
  for (const Module& module : modules_) {
    const bool present = module.state == State::kLoaded || module.state == State::kLoading;
    // If two present modules share an ID, the one loaded first wins.
    if (module.id == id && present && !module.file.empty()) return module.file;
  }
  return std::nullopt;
}

namespace {
PlugInManager* gRunningPlugInManager = nullptr;
}  // namespace

PlugInManager* PlugInManager::Running() { return gRunningPlugInManager; }

void PlugInManager::SetRunning(PlugInManager* running) { gRunningPlugInManager = running; }

}  // namespace hs
