// zelhost with the two built plug-ins under an X server without a window manager (run under
// xvfb-run): an idle host costs next to nothing and keeps its journal quiet, and a stop signal
// ends it promptly.

#include "HostProcess.h"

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

// The processor time of the process (all its threads, user and system) in clock ticks, from
// /proc/PID/stat; -1 when it cannot be read.
long long ProcessorTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name (field 2) is in parentheses and may hold spaces: count from the last ')'.
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long long utime = -1, stime = -1;
  // Fields 3.. : state is field 3; utime is field 14, stime field 15.
  for (int number = 3; number <= 15 && fields >> field; ++number) {
    if (number == 14) utime = std::stoll(field);
    if (number == 15) stime = std::stoll(field);
  }
  return utime < 0 || stime < 0 ? -1 : utime + stime;
}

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
