// A toy plug-in for the loader and runner tests, built twice: TOY_NUMBER 1 (model) and 2 (UI).
//
// Both add a counter to the session workspace and a start-up service; the UI toy's start-up
// installs an idle task whose first run schedules a toy command. Environment switches make a toy
// misbehave on purpose: ZEL_TOY_THROW_IN_LOAD=<toy> (Load throws), ZEL_TOY_QUIT_CODE=<n> (the
// model toy's start-up asks the host to quit with n), ZEL_TOY_SLOW_SHUTDOWN=<toy> (its shut-down
// takes ten minutes: longer than any test waits).

#include "IToyCounter.h"

#include "host/commands/CmdUtils.h"
#include "host/framework/CIdleTask.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/framework/PlugIn.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/runner/MainLoop.h"
#include "host/services/IStartupShutdownService.h"
#include "host/session/ISession.h"

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

// Defined in the test binary as well; inside the plug-in this copy must win.
int ToySharedSymbol() { return TOY_NUMBER; }

namespace {

// Ends most journal lines and is also the value the per-toy environment switches are compared
// with, so a switch has to say "model" or "ui", not 1 or 2.
const char* const kToyName = TOY_NUMBER == 1 ? "model" : "ui";
// These counts belong to the plug-in binary, not to a boss object: each ToyCounter made in the
// same toy reads the same numbers, while the two toys count separately.
int gCounter = 0;
int gGetPlugInCalls = 0;
int gLoadCalls = 0;

// An unset variable and any text other than this toy's exact name both give false, so one switch
// can single out one toy while both are loaded.
bool Requested(const char* variable) {
  const char* value = std::getenv(variable);
  return value && std::string(value) == kToyName;
}

void Note(const std::string& what) { hs::Journal::Write("toy", what + " " + kToyName); }

class ToyCounter final : public hs::CPMUnknown<IToyCounter> {
public:
  explicit ToyCounter(hs::IPMUnknown* boss) : CPMUnknown(boss) {}
  int Increment() override { return ++gCounter; }
  int GetCount() const override { return gCounter; }
  // ToySharedSymbol has external linkage, so the number returned shows which definition the call
  // was bound to; TOY_NUMBER means the plug-in's own.
  int CallSharedSymbol() const override { return ToySharedSymbol(); }
  int GetPlugInCalls() const override { return gGetPlugInCalls; }
  int GetLoadCalls() const override { return gLoadCalls; }
};

class ToyCommand final : public hs::Command {
public:
  explicit ToyCommand(hs::IPMUnknown* boss) : Command(boss) {}
  void Do() override { Note("command Do"); }
};

class ToyIdleTask final : public hs::CIdleTask {
public:
  explicit ToyIdleTask(hs::IPMUnknown* boss) : CIdleTask(boss) {}
  // A busy call returns before runs_ is raised. The first run, which schedules the command, is
  // thus the first call with the busy bit clear, however many busy calls came before it.
  hs::uint32 RunTask(hs::uint32 appFlags, hs::IdleTimer*) override {
    if (appFlags & kHostBusy) {
      hs::Journal::Write("toy", "idle busy");
      return kOnFlagChange;
    }
    ++runs_;
    hs::Journal::Write("toy", "idle " + std::to_string(runs_));
    // Happens once per task object. For the UI toy the class is 0x7E0230, which ToyResources maps
    // to ToyCommand, so the command shows up in the journal as "command Do ui".
    if (runs_ == 1) {
      hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(toy::CommandClass(TOY_NUMBER)));
      hs::CmdUtils::ScheduleCommand(command);
    }
    return kNextEventCycle;
  }
  const char* TaskName() override { return "toy idle task"; }

private:
  static constexpr hs::uint32 kHostBusy = 0x02;
  int runs_ = 0;
};

class ToyStartup final : public hs::CPMUnknown<hs::IStartupShutdownService> {
public:
  explicit ToyStartup(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

  void Startup() override {
    Note("Startup");
    // Both builds add the idle task to the session, but only the UI toy installs it; in the model
    // toy it stays idle.
    if (TOY_NUMBER == 2) {
      hs::InterfacePtr<hs::IIdleTask> task(hs::GetExecutionContextSession(), toy::IdleTaskIID(TOY_NUMBER));
      if (task) task->InstallTask(0);
    }
    // Only the presence of the variable is checked. Text that is not a number goes through atoi as
    // 0 and still asks the host to quit, with code 0.
    if (const char* code = std::getenv("ZEL_TOY_QUIT_CODE"); code && TOY_NUMBER == 1)
      hs::RequestQuit(std::atoi(code), "the toy asks to quit");
  }

  void Shutdown() override {
    Note("Shutdown");
    if (TOY_NUMBER == 2) {
      hs::InterfacePtr<hs::IIdleTask> task(hs::GetExecutionContextSession(), toy::IdleTaskIID(TOY_NUMBER));
      if (task) task->UninstallTask();
    }
    // The sleep comes last, so the journal line is written and the idle task uninstalled before
    // the thread is held.
    if (Requested("ZEL_TOY_SLOW_SHUTDOWN")) std::this_thread::sleep_for(std::chrono::minutes(10));
  }
};

// The IDs here must be the ones ToyResources lists, since they are the link between its tables and
// these classes. They depend on TOY_NUMBER, so the toys do not collide: the counter is 0x7E0102 in
// one and 0x7E0202 in the other.
HS_REGISTER_IMPLEMENTATION(ToyCounter, toy::CounterImpl(TOY_NUMBER));
HS_REGISTER_IMPLEMENTATION(ToyCommand, toy::CommandImpl(TOY_NUMBER));
HS_REGISTER_IMPLEMENTATION(ToyIdleTask, toy::IdleTaskImpl(TOY_NUMBER));
HS_REGISTER_IMPLEMENTATION(ToyStartup, toy::StartupImpl(TOY_NUMBER));

// Built on the first call, which comes from the constructor of gPlugIn during static
// initialisation. Being complete before gPlugIn is, the table is also destroyed after it, so the
// pointer the plug-in was given stays good.
const hs::PlugInResources& ToyResources() {
  static const hs::PlugInResources resources = [] {
    hs::PlugInResources r;
    r.id = toy::PluginOf(TOY_NUMBER);
    r.name = std::string("toy-") + kToyName;
    r.bosses = {
        {toy::StartupBoss(TOY_NUMBER),
         {{hs::IID_IK2SERVICEPROVIDER, hs::kStartupShutdownProviderImpl},
          {hs::IID_ISTARTUPSHUTDOWN, toy::StartupImpl(TOY_NUMBER)}}},
        {toy::CommandClass(TOY_NUMBER), {{hs::IID_ICOMMAND, toy::CommandImpl(TOY_NUMBER)}}},
    };
    // Startup and Shutdown query the idle task from the session, so it has to be added to the
    // session boss, while the counter goes on the workspace.
    r.addIns = {{hs::kSessionWorkspaceBoss, {{toy::CounterIID(TOY_NUMBER), toy::CounterImpl(TOY_NUMBER)}}},
                {hs::kSessionBoss, {{toy::IdleTaskIID(TOY_NUMBER), toy::IdleTaskImpl(TOY_NUMBER)}}}};
    r.serviceProviders = {{toy::StartupBoss(TOY_NUMBER)}};
    return r;
  }();
  return resources;
}

class ToyPlugIn final : public hs::PlugIn {
public:
  ToyPlugIn() : PlugIn(&ToyResources()) {}

  // The count and the journal line come before the requested throw, so a refused load still leaves
  // a trace of the attempt.
  hs::bool16 Load(hs::ISession*) override {
    ++gLoadCalls;
    Note("Load");
    if (const char* home = std::getenv("HOME"); home && TOY_NUMBER == 1) hs::Journal::Write("toy", std::string("home ") + home);
    if (Requested("ZEL_TOY_THROW_IN_LOAD")) throw std::runtime_error(std::string("toy ") + kToyName + " refuses");
    return hs::kTrue;
  }
  hs::bool16 Unload() override {
    Note("Unload");
    return hs::kTrue;
  }
};

ToyPlugIn gPlugIn;

}  // namespace

// Hands out the address of a static object, the same one on each call, so the caller must not
// delete it.
HS_PLUGIN_EXPORT hs::IPlugIn* GetPlugIn() {
  ++gGetPlugInCalls;
  return &gPlugIn;
}
