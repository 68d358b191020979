#pragma once
// The wake-ups of a process's threads, as the kernel counts them: each time a thread went to sleep
// (a poll or a read that waited, a timed wait, a lock it waited for) and was woken, its count of
// voluntary context switches grows by one. A busy machine delays a thread's wake-ups but adds none
// (a thread that is made to wait for a core is counted apart, as an involuntary switch), so a bound
// on them holds whatever else the machine does.

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <system_error>

namespace hosttest {

// The wake-ups so far of each thread of the process, by thread id; empty when they cannot be read.
inline std::map<pid_t, long long> ThreadWakeups(pid_t pid) {
  std::map<pid_t, long long> wakeups;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream status(task.path() / "status");
    // A thread that ended since the listing has no file any more.
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("voluntary_ctxt_switches:", 0) != 0) continue;
      wakeups[static_cast<pid_t>(std::stol(task.path().filename().string()))] = std::stoll(line.substr(24));
      break;
    }
  }
  return wakeups;
}

// What the threads did between two readings: the main thread's wake-ups (its id is the process's)
// and the other threads' together (a thread that began meanwhile counts from nothing; one that
// ended meanwhile is not counted).
struct WakeupCount {
  // Whether the main thread was read both times.
  bool read = false;
  long long main = 0;
  long long others = 0;
  // The busiest other thread and its wake-ups, for a failure's message ("none" without others).
  std::string busiest = "none";
};

inline WakeupCount WakeupsBetween(pid_t pid, const std::map<pid_t, long long>& before,
                                  const std::map<pid_t, long long>& after) {
  WakeupCount count;
  long long most = -1;
  for (const auto& [thread, wakeups] : after) {
    const auto earlier = before.find(thread);
    const long long woke = wakeups - (earlier != before.end() ? earlier->second : 0);
    if (thread == pid) {
      count.read = earlier != before.end();
      count.main = woke;
      continue;
    }
    count.others += woke;
    if (woke > most) {
      most = woke;
      std::ifstream name("/proc/" + std::to_string(pid) + "/task/" + std::to_string(thread) + "/comm");
      std::string text;
      std::getline(name, text);
      count.busiest = "thread " + std::to_string(thread) + " (" + text + "): " + std::to_string(woke);
    }
  }
  return count;
}

}  // namespace hosttest
