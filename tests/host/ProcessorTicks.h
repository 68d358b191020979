#pragma once
// The processor time a process has used, read from /proc, for tests that measure what a host costs.

#include <sys/types.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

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
