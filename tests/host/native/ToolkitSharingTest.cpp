// The toy toolkit plug-in: its component in a palette under the attach window (needs a display),
// and zelhost sharing the main thread with the toolkit (its pump, nested passes from its timer,
// modal loops, stop signals).

#include "../HostProcess.h"

#include "host/journal/Journal.h"
#include "host/native/NativeWindows.h"
#include "host/panels/PaletteManager.h"
#include "host/runner/MainLoop.h"
#include "host/base/HostSettings.h"
#include "host/testing/TestHost.h"
#include "host/views/HostUI.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

using hosttest::ExpectInOrder;
using hosttest::HostProcess;
using namespace std::chrono_literals;
using ::testing::HasSubstr;

const std::string kToy = ZEL_TOY_JUCE_PLUGIN;

std::string CommandOutput(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::array<char, 512> buffer{};
  while (pipe && fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
  return out;
}

std::string Hex(hs::uint64 window) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(window));
  return text;
}

TEST(ToolkitPalette, ComponentSitsUnderTheAttachWindowAtTheInterfaceScale) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "needs a display (run under xvfb-run -a)";
  const std::filesystem::path screenshots = std::filesystem::path(ZEL_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(screenshots);
  const std::filesystem::path snapshot = screenshots / "toy-toolkit-palette.png";
  setenv("ZEL_TOY_JUCE_SNAPSHOT", snapshot.c_str(), 1);

  hs::TestHost host;
  host->GetMainLoop().SetInteractive(true);
  host->GetSettings().interfaceScaling = 1;
  ASSERT_TRUE(host.LoadPlugIn(kToy));
  host->StartUp();
  hs::PaletteManager& palettes = host->GetUI().GetPalettes();
  const hs::int32 panel = palettes.Open("Toy Toolkit Palette");
  const hs::uint64 window = palettes.GetNativeWindow(panel);
  ASSERT_NE(window, 0u);
  EXPECT_TRUE(host.GetJournal().Contains("toy", "attached"));

  ASSERT_TRUE(palettes.Resize(panel, 301, 200));
  EXPECT_TRUE(host.GetJournal().Contains("toy", "bounds 240 x 160"));
  EXPECT_TRUE(host.GetJournal().Contains("toy", "snapshot written"));
  EXPECT_GT(std::filesystem::file_size(snapshot), 0u);
  unsetenv("ZEL_TOY_JUCE_SNAPSHOT");

  // Let the toolkit map and paint its window.
  host->GetMainLoop().SetRunLimit(400);
  host->GetMainLoop().Run();
  hs::NativeWindows& natives = host->GetUI().GetNativeWindows();
  natives.Sync();
  const hs::uint64 attach = hs::NativeNextSibling(hs::NativeFirstChild(window));
  const std::string tree = CommandOutput("xwininfo -tree -id " + Hex(window));
  EXPECT_THAT(tree, HasSubstr("2 children:"));
  EXPECT_THAT(CommandOutput("xwininfo -tree -id " + Hex(attach)), HasSubstr("1 child:"));
  // A loaded machine can leave the first paint for a later turn of the loop: give it many.
  hs::uint32 rgb = 0;
  for (const auto deadline = hosttest::Clock::now() + kEventDeadline;;) {
    ASSERT_TRUE(natives.ReadPixel(attach, 20, 20, rgb));
    if (rgb == 0x2080C0u || hosttest::Clock::now() >= deadline) break;
    host->GetMainLoop().Run();
    natives.Sync();
  }
  EXPECT_EQ(rgb, 0x2080C0u);

  palettes.Close(panel);
  EXPECT_TRUE(host.GetJournal().Contains("toy", "detached"));
}

class ToolkitLoop : public ::testing::Test {
protected:
  std::unique_ptr<HostProcess> Start(std::vector<std::pair<std::string, std::string>> environment = {}) {
    environment.emplace_back("DISPLAY", "");
    return std::make_unique<HostProcess>(std::vector<std::string>{"--plugin", kToy, "--tick-ms", "5", "--no-dlclose"},
                                         environment);
  }
};

TEST_F(ToolkitLoop, PostedMessagesRunInThePumpOnTheHostsThreadAndSigtermShutsDownInOrder) {
  auto host = Start();
  ASSERT_TRUE(host->WaitFor("toy: idle 5 message thread yes")) << host->Stderr();
  host->Signal(SIGTERM);
  EXPECT_EQ(host->WaitExit(kEventDeadline), 0);
  ExpectInOrder(host->Journal(), {"toy: Load message thread yes", "loop: running", "toy: idle 1 message thread yes",
                                  "toy: posted message ran, message thread yes", "loop: stop signal", "toy: Shutdown",
                                  "toy: Unload"});
  // No dispatch was in progress when the toolkit's timer fired (a pump call that overran its tick
  // on a loaded machine may still run a pass inside the pump).
  for (const std::string& line : host->Journal()) EXPECT_THAT(line, ::testing::Not(HasSubstr("inside a dispatch")));
}

TEST_F(ToolkitLoop, ModalLoopFromAnIdleTaskRunsNestedPassesThatMeetTheBusyGuard) {
  auto host = Start({{"ZEL_TOY_JUCE_MODAL", "200"}});
  ASSERT_TRUE(host->WaitFor("toy: modal loop ended from idle task")) << host->Stderr();
  // The idle task after the loop runs before the stop signal is sent, however loaded the machine.
  ASSERT_TRUE(host->WaitFor("toy: idle 3 message thread yes")) << host->Stderr();
  host->Signal(SIGTERM);
  EXPECT_EQ(host->WaitExit(kEventDeadline), 0);
  ExpectInOrder(host->Journal(), {"toy: modal loop from idle task", "loop: nested pass (inside a dispatch)", "toy: idle busy",
                                  "loop: nested pass (inside a dispatch)", "toy: idle busy",
                                  "toy: modal loop ended from idle task", "toy: idle 3 message thread yes"});
}

TEST_F(ToolkitLoop, ModalLoopFromAToolkitEventKeepsIdleTasksRunning) {
  auto host = Start({{"ZEL_TOY_JUCE_EVENT_MODAL", "200"}});
  ASSERT_TRUE(host->WaitFor("toy: modal loop ended from toolkit event")) << host->Stderr();
  host->Signal(SIGTERM);
  EXPECT_EQ(host->WaitExit(kEventDeadline), 0);
  ExpectInOrder(host->Journal(), {"toy: modal loop from toolkit event", "loop: nested pass (inside the pump)",
                                  "toy: idle 3 message thread yes", "loop: nested pass (inside the pump)",
                                  "toy: idle 4 message thread yes", "toy: modal loop ended from toolkit event"});
}

// The toy's modal loop cannot be cancelled (it runs for its time): the signal is seen inside it by
// the toolkit's timer, the loop stops, and the host shuts down once the modal loop returns.
TEST_F(ToolkitLoop, SigtermDuringAModalLoopIsSeenInsideItAndTheHostStopsAfterIt) {
  auto host = Start({{"ZEL_TOY_JUCE_MODAL", "600"}});
  ASSERT_TRUE(host->WaitFor("toy: modal loop from idle task")) << host->Stderr();
  host->Signal(SIGTERM);
  EXPECT_EQ(host->WaitExit(kEventDeadline), 0);
  ExpectInOrder(host->Journal(), {"toy: modal loop from idle task", "loop: stop signal",
                                  "toy: modal loop ended from idle task", "toy: Shutdown", "toy: Unload"});
}

// Without a window manager a toolkit's question about a fresh window can fail with an X error;
// Xlib's default handler would end the process. zelhost's handler is in force from start-up,
// before plug-ins load, and takes the errors of every connection of the process.
TEST(ToolkitXErrors, AnXErrorOfAPlugInsConnectionIsJournaledAndTheHostRunsOn) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "needs a display (run under xvfb-run -a)";
  HostProcess host({"--plugin", kToy, "--no-dlclose"}, {{"ZEL_TOY_X_ERROR", "1"}});
  ASSERT_TRUE(host.WaitFor("loop: running")) << host.Stderr();
  host.Signal(SIGTERM);
  EXPECT_EQ(host.WaitExit(kEventDeadline), 0) << host.Stderr();
  ExpectInOrder(host.Journal(), {"native: X error 3 on request 20 outside the host's calls",
                                 "toy: X error provoked, still running", "toy: Load message thread yes", "loop: running",
                                 "loop: stop signal", "toy: Unload"});
}

}  // namespace
