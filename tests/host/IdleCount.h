#pragma once
// What an interactive zelhost does while nobody touches it, counted over a span: the wake-ups of
// its threads, the requests it sends the X server and the lines it journals. Each grows with what
// the host does, never with the machine's load (which only delays them), so the bounds below hold
// on a busy machine as on an idle one; what the idle host costs in processor time is the idle
// host benchmark's figure.

#include "HostProcess.h"
#include "ThreadWakeups.h"
#include "app/XRequestCount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace hosttest {

struct IdleCount {
  // The span as it passed (a busy machine may wake the test late: the bounds count per second of it).
  double seconds = 0;
  WakeupCount wakeups;
  long long xRequests = -1;
  std::string xPerClient;
  std::size_t journalLines = 0;
  // What was journaled over the span (for a failure's message).
  std::vector<std::string> lines;
};

inline std::ostream& operator<<(std::ostream& out, const IdleCount& count) {
  return out << count.seconds << " s: " << count.wakeups.main << " wake-ups of the main thread, "
             << count.wakeups.others << " of the others (the most: " << count.wakeups.busiest << "), "
             << count.xRequests << " X requests, " << count.journalLines << " journal lines";
}

// Counts over the span what the host does: the requests of its clients of the X server (its own
// connection, which made its main window, and the toolkit's, which marks its windows with the
// host's process), not those of another program on the same display.
inline IdleCount CountWhileIdle(const HostProcess& host, std::chrono::milliseconds span) {
  IdleCount count;
  const std::vector<unsigned long> windows = xcount::XRequestCount::WindowsOf(host.Pid(), "Zel Host");
  std::optional<xcount::XRequestCount> requests;
  if (!windows.empty()) requests.emplace(windows);
  const std::size_t linesBefore = host.Journal().size();
  const auto wakeupsBefore = ThreadWakeups(host.Pid());
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(span);
  const auto wakeupsAfter = ThreadWakeups(host.Pid());
  count.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::vector<std::string> journal = host.Journal();
  count.journalLines = journal.size() - std::min(linesBefore, journal.size());
  count.lines.assign(journal.end() - static_cast<std::ptrdiff_t>(count.journalLines), journal.end());
  count.wakeups = WakeupsBetween(host.Pid(), wakeupsBefore, wakeupsAfter);
  if (requests && requests->Started()) {
    count.xRequests = requests->Finish();
    count.xPerClient = requests->PerClient();
  }
  return count;
}

// What an idle host may do over a span: per second of it, plus a fixed allowance each.
struct IdleBounds {
  double mainPerSecond = 50;
  double mainAllowance = 20;
  double othersPerSecond = 100;
  double othersAllowance = 20;
  double xRequestsPerSecond = 20;
  double xRequestsAllowance = 20;
};

// Whether the count keeps to the bounds ExpectIdle checks.
inline bool WithinIdleBounds(const IdleCount& count, const IdleBounds& bounds = {}) {
  return count.wakeups.read && count.xRequests >= 0 &&
         static_cast<double>(count.wakeups.main) <= bounds.mainPerSecond * count.seconds + bounds.mainAllowance &&
         static_cast<double>(count.wakeups.others) <= bounds.othersPerSecond * count.seconds + bounds.othersAllowance &&
         static_cast<double>(count.xRequests) <= bounds.xRequestsPerSecond * count.seconds + bounds.xRequestsAllowance &&
         count.journalLines < 20;
}

// CountWhileIdle, once more when the first span broke the bounds, and the quieter of the two. The
// display is shared with other programs (other tests): a window of theirs mapped over the host's
// makes the host repaint what it uncovers, which is the X server's input, not a wake-up of the
// host's own. A fault of the host's (a timer at the display's pace, a loop that spins) breaks both.
inline IdleCount CountWhileIdleUndisturbed(const HostProcess& host, std::chrono::milliseconds span,
                                           const IdleBounds& bounds = {}) {
  IdleCount first = CountWhileIdle(host, span);
  if (WithinIdleBounds(first, bounds)) return first;
  std::cout << "disturbed, counted again: " << first << "\n";
  IdleCount second = CountWhileIdle(host, span);
  return WithinIdleBounds(second, bounds) ? second : first;
}

// An idle host sleeps. Its main loop wakes for its heartbeat (once a second) and for what is due;
// with a toolkit window on the screen, also for the toolkit's timers: while a text field exists,
// the toolkit asks the X server where the pointer is ten times a second (a round trip), and a text
// field with the focus blinks its caret. The toolkit's timer thread looks at its timers ten times
// a second and waits twice for each one that fires. Measured: at most 27 main-thread wake-ups,
// 65 of the other threads and 13 X requests a second, with every palette open or a dialog waiting.
// Their faults break the bounds several times over: a timer at the display's pace, the pointer
// watched at the toolkit's fast pace (fifty times a second), a loop that spins, a repaint on every
// turn.
inline void ExpectIdle(const IdleCount& count, const IdleBounds& bounds = {}) {
  ASSERT_TRUE(count.wakeups.read) << "the host's threads cannot be read";
  ASSERT_GE(count.xRequests, 0) << "the host has no window, or the X server does not record requests (RECORD)";
  EXPECT_LE(static_cast<double>(count.wakeups.main), bounds.mainPerSecond * count.seconds + bounds.mainAllowance)
      << count;
  EXPECT_LE(static_cast<double>(count.wakeups.others), bounds.othersPerSecond * count.seconds + bounds.othersAllowance)
      << count;
  EXPECT_LE(static_cast<double>(count.xRequests), bounds.xRequestsPerSecond * count.seconds + bounds.xRequestsAllowance)
      << count << "\n" << count.xPerClient;
  std::string lines;
  for (const std::string& line : count.lines) lines += line + "\n";
  EXPECT_LT(count.journalLines, 20u) << count << "\n" << lines;
}

}  // namespace hosttest
