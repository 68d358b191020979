// zelhost with the two built plug-ins under an X server without a window manager (run under
// xvfb-run): an idle host sleeps (its threads' wake-ups, its X requests and its journal lines stay
// few), and a stop signal ends it in order.

#include "HostProcess.h"
#include "IdleCount.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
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

}  // namespace
