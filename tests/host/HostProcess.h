#pragma once
// zelhost as a child process of a test, with its own profile folder and journal file.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "WaitUntil.h"

namespace hosttest {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// One zelhost process with its own profile folder and journal file.
class HostProcess {
public:
  // `prepare` gets the profile folder before zelhost starts (to write its configuration).
  HostProcess(std::vector<std::string> arguments, std::vector<std::pair<std::string, std::string>> environment = {},
              const std::function<void(const std::filesystem::path&)>& prepare = {}) {
    static int counter = 0;
    folder_ = std::filesystem::temp_directory_path() /
              ("zelhost-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(folder_ / "profile");
    if (prepare) prepare(folder_ / "profile");
    journal_ = folder_ / "journal.txt";
    arguments.insert(arguments.begin(), {"--profile", (folder_ / "profile").string()});
    environment.emplace_back("ZELHOST_JOURNAL", journal_.string());
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      // zelhost ends with the test's process, also when that one dies without stopping it.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(127);
      for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
      int null = open("/dev/null", O_WRONLY);
      int errors = open((folder_ / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(null, 1);
      dup2(errors, 2);
      std::vector<char*> argv;
      std::string program = ZEL_HOST_EXECUTABLE;
      argv.push_back(program.data());
      for (std::string& argument : arguments) argv.push_back(argument.data());
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
  }
  ~HostProcess() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }

  std::vector<std::string> Journal() const {
    std::vector<std::string> lines;
    std::ifstream in(journal_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  bool WaitFor(const std::string& line, std::chrono::milliseconds limit = kEventDeadline) const {
    return WaitUntil(
        [&] {
          const std::vector<std::string> journal = Journal();
          return std::find(journal.begin(), journal.end(), line) != journal.end();
        },
        limit);
  }
  // True once the journal has had no new line for `quiet` (the host's deferred work after an
  // event is done), false when it is still writing at `limit`.
  bool WaitForQuietJournal(std::chrono::milliseconds quiet, std::chrono::milliseconds limit) const {
    std::size_t lines = Journal().size();
    auto since = std::chrono::steady_clock::now();
    return WaitUntil(
        [&] {
          const std::size_t now = Journal().size();
          if (now != lines) {
            lines = now;
            since = std::chrono::steady_clock::now();
          }
          return std::chrono::steady_clock::now() - since >= quiet;
        },
        limit);
  }
  std::string Stderr() const {
    std::ifstream in(folder_ / "stderr.txt");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void Signal(int signal) const { kill(pid_, signal); }
  // The exit code, or nullopt when the process did not end in time (or died of a signal).
  std::optional<int> WaitExit(std::chrono::milliseconds limit) {
    int status = 0;
    if (!WaitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, limit)) return std::nullopt;
    exited_ = true;
    return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
  }
  const std::filesystem::path& Folder() const { return folder_; }
  pid_t Pid() const { return pid_; }

private:
  std::filesystem::path folder_;
  std::filesystem::path journal_;
  pid_t pid_ = -1;
  bool exited_ = false;
};

// The lines appear in the journal in this order.
inline void ExpectInOrder(const std::vector<std::string>& journal, const std::vector<std::string>& lines) {
  std::size_t from = 0;
  for (const std::string& line : lines) {
    auto it = std::find(journal.begin() + static_cast<std::ptrdiff_t>(from), journal.end(), line);
    ASSERT_NE(it, journal.end()) << "missing, or out of order: " << line;
    from = static_cast<std::size_t>(it - journal.begin()) + 1;
  }
}

}  // namespace hosttest
