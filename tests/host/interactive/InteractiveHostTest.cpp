// zelhost with the two built plug-ins under an X server without a window manager (run under
// xvfb-run): an idle host costs next to nothing and keeps its journal quiet, and a stop signal
// ends it promptly.

#include "HostProcess.h"
#include "ProcessorTicks.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using hosttest::HostProcess;
using namespace std::chrono_literals;

TEST(InteractiveHost, IdleHostWithBothPlugInsUsesUnderOnePercentOfACoreAndStopsOnSigterm) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "needs a display (run under xvfb-run -a)";
  HostProcess host({"--plugin", ZEL_MODEL_PLUGIN_FILE, "--plugin", ZEL_PLUGIN_FILE});
  ASSERT_TRUE(host.WaitFor("loop: running", 60s)) << host.Stderr();

  // The first idle pass ends the start-up: measure from there.
  ASSERT_TRUE(host.WaitFor("idle: ran \"Engine idle task\" -> next cycle", 30s)) << host.Stderr();
  const long long ticksBefore = ProcessorTicks(host.Pid());
  const std::size_t linesBefore = host.Journal().size();
  const auto windowStart = std::chrono::steady_clock::now();
  // The measurement window itself: ten seconds of doing nothing.
  std::this_thread::sleep_for(10s);
  const long long ticksAfter = ProcessorTicks(host.Pid());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - windowStart).count();
  const std::vector<std::string> journal = host.Journal();
  ASSERT_GE(ticksBefore, 0);
  ASSERT_GE(ticksAfter, ticksBefore);

  const double share = static_cast<double>(ticksAfter - ticksBefore) / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
  EXPECT_LT(share, 0.01) << "share of a core while idle: " << share;
  // No idle passes journaled: at most a few lines in ten seconds.
  EXPECT_LT(journal.size() - linesBefore, 20u) << "journal lines while idle: " << journal.size() - linesBefore << ", last: "
                                               << journal.back();

  const auto signalled = std::chrono::steady_clock::now();
  host.Signal(SIGTERM);
  EXPECT_EQ(host.WaitExit(5000ms), 0) << host.Stderr();
  EXPECT_LT(std::chrono::steady_clock::now() - signalled, 5s);
  EXPECT_TRUE(host.WaitFor("loop: stop signal", 0ms));
}

}  // namespace
