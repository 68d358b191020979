#pragma once
// The life of the zelhost process: options, signals, plug-ins, main loop, shut-down.

#include "host/base/HostTypes.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hs {

// zelhost [--profile DIR] --plugin FILE [--plugin FILE...] [--headless] [--tick-ms N]
//         [--exit-after MS] [--no-dlclose] [--journal FILE] [--open FILE...] [--alert-script FILE]
struct RunnerOptions {
  std::optional<std::filesystem::path> profile;
  std::vector<std::filesystem::path> plugins;
  bool headless = false;
  uint32 tickMilliseconds = 5;
  std::optional<uint32> exitAfterMilliseconds;
  bool closeLibraries = true;
  // The journal mirror (as ZELHOST_JOURNAL, which it overrides).
  std::optional<std::filesystem::path> journal;
  // Stand-in documents opened with a view after start-up, in this order.
  std::vector<std::filesystem::path> openDocuments;
  // Answers of the host's modal alerts: one button number per line.
  std::optional<std::filesystem::path> alertScript;
};

// Runs the host: HOME set to the profile folder (when given) and the host's X error handler
// installed before any plug-in loads; the plug-ins loaded in the order given (the first that fails
// to load ends the run: its reason on standard error, "zelhost: cannot load the plug-in NAME: WHY",
// the loaded ones unloaded without start-up, exit code 2); start-up; the main loop until SIGTERM or SIGINT (whose
// handler only writes to a self-pipe the loop watches), a quit request or the time limit; then
// the orderly shut-down; a quit request's reason goes to standard error as one line. A second
// signal during the shut-down ends the process at once with exit code 1. The environment may name
// a file to mirror the journal into (ZELHOST_JOURNAL; --journal wins) and, for tests, a file while whose existence
// idle tasks are called with the busy flag 0x02 (ZELHOST_TEST_HOLD_IDLE) and a file whose
// appearance has the loop journal the host's live object counts (ZELHOST_TEST_STATUS, see
// MainLoop::SetStatusRequestFile). The journal keeps its newest 1000 entries in memory.
class HostRunner {
public:
  static constexpr int kExitOk = 0;
  static constexpr int kExitPlugInFailed = 2;
  static constexpr int kExitUsage = 2;

  // The options, or nullopt with the complaint in error.
  static std::optional<RunnerOptions> ParseArguments(const std::vector<std::string>& arguments, std::string& error);
  static std::string Usage();
  // The button numbers of an alert script: one per line, blank lines skipped; nullopt with the
  // complaint (file and line) in error when the file cannot be read or a line is not a number
  // from 1 to 3.
  static std::optional<std::vector<int16>> ReadAlertScript(const std::filesystem::path& file, std::string& error);
  // The process exit code: 2 when a plug-in failed to load, else a quit request's code, else 0.
  // Usage errors also give 2 (kExitUsage).
  static int Run(const RunnerOptions& options);
};

}  // namespace hs
