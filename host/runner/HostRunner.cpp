#include "host/runner/HostRunner.h"

#include "host/alerts/AlertScript.h"
#include "host/app/MainWindow.h"
#include "host/commands/CommandProcessor.h"
#include "host/dialogs/DialogManager.h"
#include "host/documents/DocumentManager.h"
#include "host/journal/Journal.h"
#include "host/native/NativeWindows.h"
#include "host/native/WindowManagerAtoms.h"
#include "host/plugins/PlugInManager.h"
#include "host/runner/DocumentRecovery.h"
#include "host/runner/MainLoop.h"
#include "host/runtime/Host.h"
#include "host/views/HostUI.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace hs {

namespace {

// The journal entries a running zelhost keeps in memory (the newest).
constexpr std::size_t kRunnerJournalEntries = 1000;

volatile sig_atomic_t gShuttingDown = 0;
int gWakeWrite = -1;

extern "C" void OnStopSignal(int) {
  if (gShuttingDown) _exit(1);
  const int saved = errno;
  if (gWakeWrite >= 0) {
    const char byte = 's';
    ssize_t ignored = write(gWakeWrite, &byte, 1);
    (void)ignored;
  }
  errno = saved;
}

bool ParseNumber(const std::string& text, uint32& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// The self-pipe and the handlers of SIGTERM and SIGINT, for the life of a run.
class StopSignals {
public:
  StopSignals() {
    if (pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) {
      fds_[0] = fds_[1] = -1;
      return;
    }
    gShuttingDown = 0;
    gWakeWrite = fds_[1];
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, &oldTerm_);
    sigaction(SIGINT, &action, &oldInt_);
  }
  ~StopSignals() {
    if (fds_[0] < 0) return;
    sigaction(SIGTERM, &oldTerm_, nullptr);
    sigaction(SIGINT, &oldInt_, nullptr);
    gWakeWrite = -1;
    close(fds_[0]);
    close(fds_[1]);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  int ReadEnd() const { return fds_[0]; }

private:
  int fds_[2] = {-1, -1};
  struct sigaction oldTerm_ {};
  struct sigaction oldInt_ {};
};

// The host's X error handler for the life of a run (see NativeWindows::InstallErrorHandler).
class XErrorHandlerScope {
public:
  XErrorHandlerScope() { NativeWindows::InstallErrorHandler(); }
  ~XErrorHandlerScope() { NativeWindows::RemoveErrorHandler(); }
  XErrorHandlerScope(const XErrorHandlerScope&) = delete;
  XErrorHandlerScope& operator=(const XErrorHandlerScope&) = delete;
};

}  // namespace

std::string HostRunner::Usage() {
  return "usage: zelhost [--profile DIR] --plugin FILE [--plugin FILE...] [--headless] [--tick-ms N] "
         "[--exit-after MS] [--no-dlclose] [--journal FILE] [--open FILE...] [--alert-script FILE]";
}

std::optional<RunnerOptions> HostRunner::ParseArguments(const std::vector<std::string>& arguments, std::string& error) {
  RunnerOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const auto value = [&]() -> const std::string* {
      if (i + 1 >= arguments.size()) {
        error = argument + " needs a value";
        return nullptr;
      }
      return &arguments[++i];
    };
    if (argument == "--headless") {
      options.headless = true;
    } else if (argument == "--no-dlclose") {
      options.closeLibraries = false;
    } else if (argument == "--profile" || argument == "--plugin" || argument == "--journal" || argument == "--open" ||
               argument == "--alert-script") {
      const std::string* path = value();
      if (!path) return std::nullopt;
      if (argument == "--profile") {
        options.profile = *path;
      } else if (argument == "--plugin") {
        options.plugins.emplace_back(*path);
      } else if (argument == "--journal") {
        options.journal = *path;
      } else if (argument == "--open") {
        options.openDocuments.emplace_back(*path);
      } else {
        options.alertScript = *path;
      }
    } else if (argument == "--tick-ms" || argument == "--exit-after") {
      const std::string* text = value();
      uint32 number = 0;
      if (!text) return std::nullopt;
      if (!ParseNumber(*text, number) || (argument == "--tick-ms" && number == 0)) {
        error = argument + " needs a positive number, not \"" + *text + "\"";
        return std::nullopt;
      }
      if (argument == "--tick-ms") {
        options.tickMilliseconds = number;
      } else {
        options.exitAfterMilliseconds = number;
      }
    } else {
      error = "unknown argument \"" + argument + "\"";
      return std::nullopt;
    }
  }
  if (options.plugins.empty()) {
    error = "no --plugin given";
    return std::nullopt;
  }
  return options;
}

std::optional<std::vector<int16>> HostRunner::ReadAlertScript(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot read the alert script \"" + file.string() + "\"";
    return std::nullopt;
  }
  std::vector<int16> answers;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) continue;
    uint32 button = 0;
    if (!ParseNumber(line.substr(start), button) || button < 1 || button > 3) {
      error = file.string() + ":" + std::to_string(number) + ": a button number from 1 to 3 expected, not \"" + line + "\"";
      return std::nullopt;
    }
    answers.push_back(static_cast<int16>(button));
  }
  return answers;
}

int HostRunner::Run(const RunnerOptions& options) {
  std::vector<int16> alertAnswers;
  if (options.alertScript) {
    std::string error;
    auto answers = ReadAlertScript(*options.alertScript, error);
    if (!answers) {
      std::fprintf(stderr, "zelhost: %s\n", error.c_str());
      return kExitUsage;
    }
    alertAnswers = std::move(*answers);
  }
  if (options.profile) setenv("HOME", options.profile->c_str(), 1);
  StopSignals signals;
  // Before any plug-in loads, and kept until the plug-ins are gone: Xlib's default handler would end
  // the process on the first X error of a toolkit loaded as a plug-in.
  XErrorHandlerScope xErrors;
  Host host;
  // The program's observers read the journal's mirror file; in memory it keeps only a recent
  // tail, so that a host serving for days does not grow by every command it ran.
  host.GetJournal().SetCapacity(kRunnerJournalEntries);
  if (options.journal) {
    host.GetJournal().SetMirrorFile(*options.journal);
  } else if (const char* mirror = std::getenv("ZELHOST_JOURNAL"); mirror && *mirror) {
    host.GetJournal().SetMirrorFile(mirror);
  }
  for (int16 answer : alertAnswers) host.GetAlerts().PushAnswer(answer);
  MainLoop& loop = host.GetMainLoop();
  loop.SetTickMilliseconds(options.tickMilliseconds);
  loop.SetInteractive(!options.headless);
  // Interactive, host dialogs wait for the user in a modal loop; headless they take the script's
  // answer (none: cancel).
  if (!options.headless) host.GetUI().GetDialogs().SetModalRunner(std::make_unique<InteractiveModalRunner>());
  loop.SetRunLimit(options.exitAfterMilliseconds);
  loop.SetWakeDescriptor(signals.ReadEnd());
  if (const char* hold = std::getenv("ZELHOST_TEST_HOLD_IDLE"); hold && *hold) loop.SetHoldIdleFile(std::filesystem::path(hold));
  if (const char* status = std::getenv("ZELHOST_TEST_STATUS"); status && *status)
    loop.SetStatusRequestFile(std::filesystem::path(status));

  // A toolkit the plug-ins bring uses the window manager's atoms only if they exist when it starts.
  if (!options.headless) EnsureWindowManagerAtoms(host.GetUI().GetNativeWindows());
  for (const std::filesystem::path& plugin : options.plugins) {
    if (host.LoadPlugIn(plugin)) continue;
    // The application is incomplete without it: say why and end, unloading what did load.
    for (const std::string& failure : host.GetPlugIns().GetFailures())
      std::fprintf(stderr, "zelhost: cannot load the plug-in %s\n", failure.c_str());
    gShuttingDown = 1;
    Journal::Write("loop", "shutting down: a plug-in failed to load");
    host.ShutDown(options.closeLibraries);
    return kExitPlugInFailed;
  }
  host.StartUp();
  // Interactive, the host shows its main window (and the palettes open last time), where every
  // document opened with a view gets its layout view; a document that cannot be opened is named in
  // the alert File > Open shows.
  MainWindow mainWindow(host.GetUI(), host.GetDocuments(), host.GetCommands(), loop);
  const bool windowed = !options.headless && mainWindow.Open();
  for (const std::filesystem::path& document : options.openDocuments) {
    if (windowed) {
      if (!mainWindow.OpenFile(document.string())) std::fprintf(stderr, "zelhost: cannot open \"%s\"\n", document.c_str());
      continue;
    }
    const ErrorCode code = host.GetDocuments().Open(IDFile(document), true, nullptr);
    if (code != kSuccess) std::fprintf(stderr, "zelhost: cannot open \"%s\" (error %d)\n", document.c_str(), static_cast<int>(code));
  }
  // Interactive, changed documents keep recovery copies in the profile, and the first turn of the
  // loop offers those an earlier session left.
  std::optional<DocumentRecovery> recovery;
  if (!options.headless) {
    recovery.emplace(host.GetDocuments(), loop, host.GetClock(), DocumentRecovery::DefaultFolder());
    loop.SetTurnObserver([&recovery] { recovery->Turn(); });
  }
  Journal::Write("loop", "running");
  loop.Run();
  if (recovery) {
    loop.SetTurnObserver({});
    // A signal (a log-out, Ctrl-C) ends the session without the user's word on the changes: they
    // are kept for the next start. Before the shut-down begins, so that a second signal cannot cut
    // the copies short.
    if (loop.StopSignalled()) {
      recovery->WriteAll();
      recovery->Keep();
    }
  }
  gShuttingDown = 1;
  mainWindow.Close();
  Journal::Write("loop", "shutting down");
  host.ShutDown(options.closeLibraries);
  if (auto quit = loop.GetQuitRequest()) {
    if (!loop.GetQuitReason().empty()) std::fprintf(stderr, "zelhost: %s\n", loop.GetQuitReason().c_str());
    return *quit;
  }
  return host.GetPlugIns().HasFailures() ? kExitPlugInFailed : kExitOk;
}

}  // namespace hs
