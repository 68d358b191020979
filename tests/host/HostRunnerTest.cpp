// zelhost as a process with the two toy plug-ins: start-up, the loop, signals, exit codes.

#include "HostProcess.h"
#include "IToyCounter.h"

#include "host/documents/DocumentManager.h"
#include "host/runner/HostRunner.h"
#include "host/testing/TestHost.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Most tests start the host as a child process, with plug-ins and settings chosen by arguments and
// environment variables, and judge it from outside by its journal, its exit code and what it
// writes to stderr. The parsing tests call HostRunner's static functions in the test process
// instead. Tests that send a signal first wait for a journal line proving that the host has got
// far enough, since a fixed sleep would depend on the machine's load. Temporary files carry the
// test's process id in their names, so that test processes running side by side do not share them.
const std::string kModelToy = ZEL_TOY_MODEL_PLUGIN;
const std::string kUiToy = ZEL_TOY_UI_PLUGIN;

using hosttest::ExpectInOrder;
using hosttest::HostProcess;


// Nothing in the toys' shut-down waits: the host exits as soon as it has run it (a hang fails).
TEST(HostRunner, SigtermShutsDownInReverseOrder) {
  HostProcess host({"--headless", "--plugin", kModelToy, "--plugin", kUiToy});
  // The second idle pass is awaited, not the first, because the command scheduled in pass 1 runs
  // between the two. A signal sent earlier could end the host before the lines checked below
  // exist.
  ASSERT_TRUE(host.WaitFor("toy: idle 2"));
  host.Signal(SIGTERM);
  EXPECT_EQ(host.WaitExit(kEventDeadline), 0);
  const std::vector<std::string> journal = host.Journal();
  // Both plug-ins load before either starts up, and each phase follows the order of the --plugin
  // arguments.
  ExpectInOrder(journal, {"toy: Load model", "toy: home " + (host.Folder() / "profile").string(), "toy: Load ui",
                          "toy: Startup model", "toy: Startup ui"});
  ExpectInOrder(journal, {"toy: idle 1", "command: scheduled 0x7E0230", "command: begin 0x7E0230 \"\" items [] depth 1",
                          "toy: command Do ui", "toy: idle 2"});
  // The ui toy was named last and so goes first. Every Shutdown comes before the first Unload, and
  // a library is closed only after both toys have unloaded.
  ExpectInOrder(journal, {"loop: stop signal", "toy: Shutdown ui", "toy: Shutdown model", "toy: Unload ui",
                          "toy: Unload model", "plugin: closed toy-ui", "plugin: closed toy-model"});
}

TEST(HostRunner, QuitRequestEndsAHeadlessHostWithItsCode) {
  // The variable makes the toy ask to quit with code 4. No signal is sent, so the request alone
  // must end the process.
  HostProcess host({"--headless", "--plugin", kModelToy, "--plugin", kUiToy}, {{"ZEL_TOY_QUIT_CODE", "4"}});
  EXPECT_EQ(host.WaitExit(kEventDeadline), 4);
  ExpectInOrder(host.Journal(), {"loop: quit request 4: the toy asks to quit", "toy: Shutdown ui", "toy: Shutdown model",
                                 "toy: Unload model"});
  // The whole text is compared, so a single extra line on stderr fails the test.
  EXPECT_EQ(host.Stderr(), "zelhost: the toy asks to quit\n");
}

TEST(HostRunner, UsageErrorGivesExitCodeTwo) {
  // The plug-in is a valid one, which leaves --verbose as the only reason to refuse the command
  // line.
  HostProcess host({"--plugin", kModelToy, "--verbose"});
  EXPECT_EQ(host.WaitExit(kEventDeadline), hs::HostRunner::kExitUsage);
  // The check above compares with the constant and would still pass if its value changed; this one
  // pins the number that callers of the process see.
  EXPECT_EQ(hs::HostRunner::kExitUsage, 2);
  EXPECT_NE(host.Stderr().find("unknown argument \"--verbose\""), std::string::npos) << host.Stderr();
}

TEST(HostRunner, InteractiveHostOnlyJournalsTheQuitRequest) {
  // Without --headless the request for code 3 does not stop the loop. The limit of 100 ms does,
  // and the exit code is then 0, not 3.
  HostProcess host({"--exit-after", "100", "--plugin", kModelToy}, {{"ZEL_TOY_QUIT_CODE", "3"}});
  EXPECT_EQ(host.WaitExit(kEventDeadline), 0);
  ExpectInOrder(host.Journal(),
                {"loop: quit request 3 ignored in interactive mode: the toy asks to quit", "loop: run limit reached"});
  EXPECT_EQ(host.Stderr(), "");
}

// No time limit: the host must end by itself, headless or interactive, whichever plug-in fails.
TEST(HostRunner, PlugInThatFailsToLoadEndsTheRunWithItsReasonAndExitCodeTwo) {
  struct Row {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<std::pair<std::string, std::string>> environment;
    const char* complaint;
  };
  // In both rows the ui toy comes first and loads, and the second plug-in fails. There is thus
  // always a loaded plug-in that has to be unloaded again.
  const Row rows[] = {
      {"missing file, headless",
       {"--headless", "--plugin", kUiToy, "--plugin", "/nonexistent/Missing.so"},
       {},
       "zelhost: cannot load the plug-in Missing.so: /nonexistent/Missing.so: cannot open shared object file"},
      {"Load throws, interactive",
       {"--plugin", kUiToy, "--plugin", kModelToy},
       {{"ZEL_TOY_THROW_IN_LOAD", "model"}, {"DISPLAY", ""}},
       "zelhost: cannot load the plug-in toy-model: Load failed"},
  };
  for (const Row& row : rows) {
    HostProcess host(row.arguments, row.environment);
    EXPECT_EQ(host.WaitExit(kEventDeadline), hs::HostRunner::kExitPlugInFailed) << row.name;
    // Only a part is searched for, because the system's loader adds its own reason after the file
    // name.
    EXPECT_NE(host.Stderr().find(row.complaint), std::string::npos) << row.name << ": " << host.Stderr();
    const std::vector<std::string> journal = host.Journal();
    // The ui toy is unloaded although it was never started up.
    ExpectInOrder(journal, {"toy: Load ui", "loop: shutting down: a plug-in failed to load", "toy: Unload ui"});
    // The ordered check can only show that lines are present; that start-up and the loop were not
    // reached takes a look at every line.
    for (const std::string& line : journal) {
      EXPECT_EQ(line.find("toy: Startup"), std::string::npos) << row.name << ": nothing starts up";
      EXPECT_EQ(line.find("loop: running"), std::string::npos) << row.name << ": no loop runs";
    }
  }
}

TEST(HostRunner, SecondSignalDuringShutdownEndsAtOnceWithCodeOne) {
  HostProcess host({"--headless", "--plugin", kUiToy}, {{"ZEL_TOY_SLOW_SHUTDOWN", "ui"}});
  ASSERT_TRUE(host.WaitFor("toy: idle 1"));
  host.Signal(SIGTERM);
  // The first signal must have been acted on before the second is sent. Two SIGTERMs sent back to
  // back can merge into one while the first is still pending, and the host would then see a single
  // signal.
  ASSERT_TRUE(host.WaitFor("toy: Shutdown ui"));
  host.Signal(SIGTERM);
  // Only the second signal can end it before the toy's ten-minute shut-down.
  EXPECT_EQ(host.WaitExit(kEventDeadline), 1);
}

TEST(HostRunner, HoldFileCallsIdleTasksWithTheBusyFlag) {
  const std::filesystem::path hold = std::filesystem::temp_directory_path() / ("zelhost-hold-" + std::to_string(getpid()));
  // The file is written and closed within this statement, before the host starts, so that even the
  // first idle pass finds it.
  std::ofstream(hold).put('x');
  HostProcess host({"--headless", "--plugin", kUiToy}, {{"ZELHOST_TEST_HOLD_IDLE", hold.string()}});
  ASSERT_TRUE(host.WaitFor("toy: idle busy"));
  std::this_thread::sleep_for(100ms);
  // A wait of 0 ms looks at the journal as it stands: after 100 ms with the file in place no
  // ordinary idle pass may have run.
  EXPECT_FALSE(host.WaitFor("toy: idle 1", 0ms));
  // Removing the file is what lets ordinary idle passes begin, with no restart of the host.
  std::filesystem::remove(hold);
  EXPECT_TRUE(host.WaitFor("toy: idle 1"));
  host.Signal(SIGINT);
  EXPECT_EQ(host.WaitExit(kEventDeadline), 0);
}

TEST(HostRunner, ArgumentsAreParsedOrRefused) {
  std::string error;
  auto options = hs::HostRunner::ParseArguments(
      {"--profile", "/p", "--plugin", "m.so", "--plugin", "u.so", "--headless", "--tick-ms", "7", "--exit-after", "90",
       "--no-dlclose"},
      error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->profile, std::filesystem::path("/p"));
  // A repeated --plugin adds to the list and keeps the order given, which is also the load order.
  EXPECT_EQ(options->plugins, (std::vector<std::filesystem::path>{"m.so", "u.so"}));
  EXPECT_TRUE(options->headless);
  EXPECT_EQ(options->tickMilliseconds, 7u);
  EXPECT_EQ(options->exitAfterMilliseconds, 90u);
  // The option is a negative one, so giving it turns the field to false.
  EXPECT_FALSE(options->closeLibraries);

  struct Row {
    std::vector<std::string> arguments;
    const char* complaint;
  };
  // Each row has one fault: no plug-in at all, an option at the end without its value, a zero
  // tick, a limit that is not a number, and an unknown option. Zero is refused because the number
  // must be positive.
  for (const Row& row : {Row{{}, "no --plugin"}, Row{{"--plugin"}, "--plugin needs a value"},
                         Row{{"--plugin", "a.so", "--tick-ms", "0"}, "positive number"},
                         Row{{"--plugin", "a.so", "--exit-after", "soon"}, "positive number"},
                         Row{{"--plugin", "a.so", "--verbose"}, "unknown argument"}}) {
    EXPECT_FALSE(hs::HostRunner::ParseArguments(row.arguments, error));
    EXPECT_NE(error.find(row.complaint), std::string::npos) << error;
  }
}


TEST(HostRunner, JournalOpenAndAlertScriptOptionsAreParsed) {
  std::string error;
  auto options = hs::HostRunner::ParseArguments({"--plugin", "u.so", "--journal", "/j.txt", "--open", "a.indd", "--open",
                                                 "b.indd", "--alert-script", "/answers.txt"},
                                                error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->journal, std::filesystem::path("/j.txt"));
  EXPECT_EQ(options->openDocuments, (std::vector<std::filesystem::path>{"a.indd", "b.indd"}));
  EXPECT_EQ(options->alertScript, std::filesystem::path("/answers.txt"));
  // Each option stands last, so nothing is left to be its value. The message is compared whole and
  // must begin with the option's own name.
  for (const char* option : {"--journal", "--open", "--alert-script"}) {
    EXPECT_FALSE(hs::HostRunner::ParseArguments({"--plugin", "u.so", option}, error));
    EXPECT_EQ(error, std::string(option) + " needs a value");
  }
}

TEST(HostRunner, AlertScriptIsReadOrRefusedWithItsLine) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("zelhost-alert-script-" + std::to_string(getpid()) + ".txt");
  struct Row {
    const char* text;
    // No value means that the script is refused; an empty list is a valid script without answers.
    std::optional<std::vector<hs::int16>> answers;
    const char* complaint;
  };
  const Row rows[] = {
      {"2\n1\n", std::vector<hs::int16>{2, 1}, ""},
      {" 3 \r\n\n1", std::vector<hs::int16>{3, 1}, ""},
      {"", std::vector<hs::int16>{}, ""},
      {"1\nyes\n", std::nullopt, ":2: a button number from 1 to 3 expected, not \"yes\""},
      {"0\n", std::nullopt, ":1: a button number"},
      {"4\n", std::nullopt, ":1: a button number"},
      {"-1\n", std::nullopt, ":1: a button number"},
  };
  for (const Row& row : rows) {
    // The temporary stream empties the old file and closes it at the end of the statement, so the
    // reader below sees this row's text alone.
    std::ofstream(file) << row.text;
    std::string error;
    const auto answers = hs::HostRunner::ReadAlertScript(file, error);
    EXPECT_EQ(answers, row.answers) << row.text;
    if (!row.answers) {
      EXPECT_NE(error.find(row.complaint), std::string::npos) << error;
    }
  }
  std::filesystem::remove(file);
  std::string error;
  // The file has just been removed, so this is the case of a script that cannot be opened, as
  // opposed to the empty one accepted above.
  EXPECT_FALSE(hs::HostRunner::ReadAlertScript(file, error));
  EXPECT_NE(error.find("cannot read the alert script"), std::string::npos) << error;
}

TEST(HostRunner, BadAlertScriptIsAUsageErrorBeforeAnyPlugInLoads) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("zelhost-bad-script-" + std::to_string(getpid()) + ".txt");
  std::ofstream(file) << "no\n";
  HostProcess host({"--headless", "--alert-script", file.string(), "--plugin", kUiToy});
  EXPECT_EQ(host.WaitExit(kEventDeadline), hs::HostRunner::kExitUsage);
  // The host process reads the script itself, so the file must stay until it has exited.
  std::filesystem::remove(file);
  // The ui toy journals its Load, so an empty journal shows that the script was refused before
  // that.
  EXPECT_TRUE(host.Journal().empty());
  EXPECT_NE(host.Stderr().find(":1: a button number from 1 to 3 expected"), std::string::npos) << host.Stderr();
}

TEST(HostRunner, JournalOptionWinsAndOpenOptionOpensDocumentsAfterStartUp) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zelhost-open-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path document = folder / "Page one.indd";
  {
    // A host inside the test process makes a real document for the child to open. The block
    // destroys it before the child starts.
    hs::TestHost maker;
    const hs::UIDRef made = maker->GetDocuments().NewDocument(hs::DocumentSetup{});
    ASSERT_EQ(maker->GetDocuments().SaveAs(made, hs::IDFile(document)), hs::kSuccess);
  }
  const std::filesystem::path journal = folder / "own-journal.txt";
  {
    HostProcess host({"--headless", "--plugin", kUiToy, "--journal", journal.string(), "--open", document.string(),
                      "--open", (folder / "missing.indd").string()});
    // Reads the file afresh on each call, because the child is still adding to it. HostProcess's
    // own Journal() follows the environment's file, which stays empty here.
    const auto lines = [&] {
      std::vector<std::string> read;
      std::ifstream in(journal);
      for (std::string line; std::getline(in, line);) read.push_back(line);
      return read;
    };
    EXPECT_TRUE(WaitUntil(
        [&] {
          const std::vector<std::string> seen = lines();
          return std::find(seen.begin(), seen.end(), "toy: idle 1") != seen.end();
        },
        kEventDeadline));
    host.Signal(SIGTERM);
    EXPECT_EQ(host.WaitExit(kEventDeadline), 0);
    EXPECT_TRUE(host.Journal().empty()) << "the environment's mirror is not written when --journal is given";
    // The document signal falls between the toy's Startup and the start of the loop: documents
    // open once the plug-ins are up, but before the first idle pass.
    ExpectInOrder(lines(), {"toy: Startup ui", "doc-signal: 0xE0F", "loop: running", "toy: idle 1"});
    // The second --open names a file that does not exist. It is reported on stderr, yet the host
    // runs on and exits with 0.
    EXPECT_NE(host.Stderr().find("cannot open \"" + (folder / "missing.indd").string() + "\""), std::string::npos)
        << host.Stderr();
  }
  // The folder goes last, after the block above has ended the child that writes its journal there.
  std::filesystem::remove_all(folder);
}

}  // namespace
