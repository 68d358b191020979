// zelhost with the two built plug-ins under an X server without a window manager (run under
// xvfb-run): an idle host sleeps (its threads' wake-ups, its X requests and its journal lines stay
// few), alone and as an editor's logged-in client with every palette open, and a stop signal ends
// it in order.

#include "ConnectedProfile.h"
#include "HostProcess.h"
#include "IdleCount.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using hosttest::CountWhileIdleUndisturbed;
using hosttest::ExpectIdle;
using hosttest::ExpectInOrder;
using hosttest::HostProcess;
using hosttest::IdleCount;
using namespace std::chrono_literals;

TEST(InteractiveHost, IdleHostWithBothPlugInsSleepsAndStopsOnSigterm) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "needs a display (run under xvfb-run -a)";
  HostProcess host({"--plugin", ZEL_MODEL_PLUGIN_FILE, "--plugin", ZEL_PLUGIN_FILE});
  ASSERT_TRUE(host.WaitFor("loop: running", kEventDeadline)) << host.Stderr();

  // The first idle pass ends the start-up: count from there, ten seconds of doing nothing.
  ASSERT_TRUE(host.WaitFor("idle: ran \"Engine idle task\" -> next cycle", kEventDeadline)) << host.Stderr();
  const IdleCount idle = CountWhileIdleUndisturbed(host, 10s);
  std::cout << "idle: " << idle << "\n";
  ExpectIdle(idle);

  host.Signal(SIGTERM);
  EXPECT_EQ(host.WaitExit(kEventDeadline), 0) << host.Stderr();
  const std::vector<std::string> journal = host.Journal();
  ExpectInOrder(journal, {"loop: stop signal", "loop: shutting down"});
}

// The requests the server received, as its event journal names them ("request N ...").
std::size_t ServerRequests(const std::filesystem::path& events) {
  std::ifstream in(events);
  std::size_t count = 0;
  for (std::string line; std::getline(in, line);) count += line.rfind("request ", 0) == 0 ? 1 : 0;
  return count;
}

// An editor's client between two tasks: logged in, every palette open and showing what it fetched.
// It asks the server nothing, and it sleeps: its main loop wakes for its heartbeat (once a second),
// the toolkit's timer thread looks at its timers ten times a second, and nothing else runs. Measured:
// 1 main-thread wake-up, 10-11 of the other threads and no X request a second. Each fault here was
// several times the bound: the toolkit's frame timer of every window (once a second each), its
// watch of the pointer while a text field exists (ten round trips to the X server a second), the
// blink timer of every text field's caret, focused or not (about three a second each), and the
// client engine's thread looking for its connection ten times a second.
TEST(InteractiveHost, ConnectedIdleHostWithEveryPaletteOpenSleeps) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "needs a display (run under xvfb-run -a)";
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zel-connected-idle-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  {
    hosttest::ConnectedServer server(folder);
    ASSERT_TRUE(server.Started()) << "zel_simserver did not start";
    HostProcess host({"--plugin", ZEL_MODEL_PLUGIN_FILE, "--plugin", ZEL_PLUGIN_FILE}, {},
                     [&](const std::filesystem::path& profile) {
                       server.WriteClientConfiguration(profile);
                       hosttest::RememberEveryPaletteOpen(profile);
                     });
    ASSERT_TRUE(host.WaitFor("status: connection: Online", kEventDeadline)) << host.Stderr();
    for (const std::string& name : hosttest::PaletteNames())
      ASSERT_TRUE(host.WaitFor("palettes: restored " + name, kEventDeadline)) << name << "\n" << host.Stderr();
    ASSERT_TRUE(host.WaitFor("idle: ran \"Engine idle task\" -> next cycle", kEventDeadline)) << host.Stderr();
    ASSERT_TRUE(host.WaitForQuietJournal(1500ms, kEventDeadline)) << host.Stderr();

    hosttest::IdleBounds bounds;
    bounds.mainPerSecond = 2;
    bounds.mainAllowance = 10;
    bounds.othersPerSecond = 15;
    bounds.xRequestsPerSecond = 1;
    bounds.xRequestsAllowance = 10;
    const std::size_t requestsBefore = ServerRequests(folder / "server-events.log");
    const IdleCount idle = CountWhileIdleUndisturbed(host, 10s, bounds);
    const std::size_t requests = ServerRequests(folder / "server-events.log") - requestsBefore;
    std::cout << "connected idle with every palette open: " << idle << ", " << requests << " server requests\n";
    ExpectIdle(idle, bounds);
    EXPECT_EQ(requests, 0u);
    host.Signal(SIGTERM);
    EXPECT_EQ(host.WaitExit(kEventDeadline), 0) << host.Stderr();
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace
