#pragma once
// The processor time a process has used, read from /proc, for benchmarks that measure what a host
// costs.

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>

// User and system time of the process in clock ticks (fields 14 and 15 of /proc/PID/stat); -1 when
// it cannot be read.
inline long long ProcessorTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name (field 2) is in parentheses and may hold spaces: count from the last ')'.
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long long utime = -1, stime = -1;
  for (int number = 3; number <= 15 && fields >> field; ++number) {
    if (number == 14) utime = std::stoll(field);
    if (number == 15) stime = std::stoll(field);
  }
  return utime < 0 || stime < 0 ? -1 : utime + stime;
}

// The nanoseconds the process's threads have spent on a processor, as the scheduler counts them
// (the first field of /proc/PID/task/TID/schedstat, exact where the ticks are samples); -1 when
// they cannot be read.
inline long long ProcessorNanoseconds(pid_t pid) {
  std::error_code error;
  std::filesystem::directory_iterator tasks("/proc/" + std::to_string(pid) + "/task", error);
  if (error) return -1;
  long long sum = 0;
  bool any = false;
  for (const std::filesystem::directory_entry& task : tasks) {
    std::ifstream in(task.path() / "schedstat");
    long long onProcessor = 0;
    // A thread that ended since the listing has no file any more.
    if (in >> onProcessor) {
      sum += onProcessor;
      any = true;
    }
  }
  return any ? sum : -1;
}

// The share of one core the process uses over the window (its processor time over the time that
// passed): the processor time is the process's own, so a busy machine that delays the process does
// not add to it. Negative when the process's time cannot be read.
inline double ProcessorShare(pid_t pid, std::chrono::milliseconds window) {
  const long long before = ProcessorNanoseconds(pid);
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(window);
  const long long after = ProcessorNanoseconds(pid);
  const auto passed = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
  if (before < 0 || after < 0) return -1;
  return static_cast<double>(after - before) / static_cast<double>(passed.count());
}
