// zelhost as a process with the two toy plug-ins: start-up, the loop, signals, exit codes.

#include "HostProcess.h"
#include "IToyCounter.h"

#include "host/runner/HostRunner.h"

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
using Clock = std::chrono::steady_clock;

const std::string kModelToy = ZEL_TOY_MODEL_PLUGIN;
const std::string kUiToy = ZEL_TOY_UI_PLUGIN;

using hosttest::ExpectInOrder;
using hosttest::HostProcess;


TEST(HostRunner, SigtermShutsDownInReverseOrderWithinTwoSeconds) {
  HostProcess host({"--headless", "--plugin", kModelToy, "--plugin", kUiToy});
  ASSERT_TRUE(host.WaitFor("toy: idle 2"));
  const auto signalled = Clock::now();
  host.Signal(SIGTERM);
  EXPECT_EQ(host.WaitExit(2000ms), 0);
  EXPECT_LT(Clock::now() - signalled, 2s);
  const std::vector<std::string> journal = host.Journal();
  ExpectInOrder(journal, {"toy: Load model", "toy: home " + (host.Folder() / "profile").string(), "toy: Load ui",
                          "toy: Startup model", "toy: Startup ui"});
  ExpectInOrder(journal, {"toy: idle 1", "command: scheduled 0x7E0230", "command: begin 0x7E0230 \"\" items [] depth 1",
                          "toy: command Do ui", "toy: idle 2"});
  ExpectInOrder(journal, {"loop: stop signal", "toy: Shutdown ui", "toy: Shutdown model", "toy: Unload ui",
                          "toy: Unload model", "plugin: closed toy-ui", "plugin: closed toy-model"});
}

TEST(HostRunner, QuitRequestEndsAHeadlessHostWithItsCode) {
  HostProcess host({"--headless", "--plugin", kModelToy, "--plugin", kUiToy}, {{"ZEL_TOY_QUIT_CODE", "4"}});
  EXPECT_EQ(host.WaitExit(5000ms), 4);
  ExpectInOrder(host.Journal(), {"loop: quit request 4: the toy asks to quit", "toy: Shutdown ui", "toy: Shutdown model",
                                 "toy: Unload model"});
  EXPECT_EQ(host.Stderr(), "zelhost: the toy asks to quit\n");
}

TEST(HostRunner, UsageErrorGivesExitCodeTwo) {
  HostProcess host({"--plugin", kModelToy, "--verbose"});
  EXPECT_EQ(host.WaitExit(5000ms), hs::HostRunner::kExitUsage);
  EXPECT_EQ(hs::HostRunner::kExitUsage, 2);
  EXPECT_NE(host.Stderr().find("unknown argument \"--verbose\""), std::string::npos) << host.Stderr();
}

TEST(HostRunner, InteractiveHostOnlyJournalsTheQuitRequest) {
  HostProcess host({"--exit-after", "100", "--plugin", kModelToy}, {{"ZEL_TOY_QUIT_CODE", "3"}});
  EXPECT_EQ(host.WaitExit(5000ms), 0);
  ExpectInOrder(host.Journal(),
                {"loop: quit request 3 ignored in interactive mode: the toy asks to quit", "loop: run limit reached"});
  EXPECT_EQ(host.Stderr(), "");
}

TEST(HostRunner, PlugInThatFailsToLoadGivesExitCodeTwo) {
  HostProcess host({"--headless", "--exit-after", "50", "--plugin", "/nonexistent/Missing.so", "--plugin", kUiToy});
  EXPECT_EQ(host.WaitExit(5000ms), 2);
  ExpectInOrder(host.Journal(), {"toy: Load ui", "toy: Startup ui", "toy: Unload ui"});
}

TEST(HostRunner, SecondSignalDuringShutdownEndsAtOnceWithCodeOne) {
  HostProcess host({"--headless", "--plugin", kUiToy}, {{"ZEL_TOY_SLOW_SHUTDOWN", "ui"}});
  ASSERT_TRUE(host.WaitFor("toy: idle 1"));
  host.Signal(SIGTERM);
  ASSERT_TRUE(host.WaitFor("toy: Shutdown ui"));
  host.Signal(SIGTERM);
  EXPECT_EQ(host.WaitExit(2000ms), 1);
}

TEST(HostRunner, HoldFileCallsIdleTasksWithTheBusyFlag) {
  const std::filesystem::path hold = std::filesystem::temp_directory_path() / ("zelhost-hold-" + std::to_string(getpid()));
  std::ofstream(hold).put('x');
  HostProcess host({"--headless", "--plugin", kUiToy}, {{"ZELHOST_TEST_HOLD_IDLE", hold.string()}});
  ASSERT_TRUE(host.WaitFor("toy: idle busy"));
  std::this_thread::sleep_for(100ms);
  EXPECT_FALSE(host.WaitFor("toy: idle 1", 0ms));
  std::filesystem::remove(hold);
  EXPECT_TRUE(host.WaitFor("toy: idle 1"));
  host.Signal(SIGINT);
  EXPECT_EQ(host.WaitExit(2000ms), 0);
}

TEST(HostRunner, ArgumentsAreParsedOrRefused) {
  std::string error;
  auto options = hs::HostRunner::ParseArguments(
      {"--profile", "/p", "--plugin", "m.so", "--plugin", "u.so", "--headless", "--tick-ms", "7", "--exit-after", "90",
       "--no-dlclose"},
      error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->profile, std::filesystem::path("/p"));
  EXPECT_EQ(options->plugins, (std::vector<std::filesystem::path>{"m.so", "u.so"}));
  EXPECT_TRUE(options->headless);
  EXPECT_EQ(options->tickMilliseconds, 7u);
  EXPECT_EQ(options->exitAfterMilliseconds, 90u);
  EXPECT_FALSE(options->closeLibraries);

  struct Row {
    std::vector<std::string> arguments;
    const char* complaint;
  };
  for (const Row& row : {Row{{}, "no --plugin"}, Row{{"--plugin"}, "--plugin needs a value"},
                         Row{{"--plugin", "a.so", "--tick-ms", "0"}, "positive number"},
                         Row{{"--plugin", "a.so", "--exit-after", "soon"}, "positive number"},
                         Row{{"--plugin", "a.so", "--verbose"}, "unknown argument"}}) {
    EXPECT_FALSE(hs::HostRunner::ParseArguments(row.arguments, error));
    EXPECT_NE(error.find(row.complaint), std::string::npos) << error;
  }
}

}  // namespace
