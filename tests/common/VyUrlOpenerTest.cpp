// Opening server-given web addresses: a fake xdg-open first on PATH records the arguments it gets,
// and a fake id records whether any shell expanded the text.

#include "common/VyUrlOpener.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ScopedTempFolder.h"
#include "common/VyLogger.h"

namespace {

namespace fs = std::filesystem;

// Each run of the fake xdg-open leaves a folder "run.<pid>" with its argument count, one file per
// argument and, last, a file "done".
const char* const kFakeOpen = R"(#!/bin/sh
d="$ZEL_FAKE_OPEN_DIR/run.$$"
mkdir "$d"
n=0
for a in "$@"; do n=$((n+1)); printf '%s' "$a" > "$d/arg$n"; done
printf '%s' "$n" > "$d/count"
: > "$d/done"
)";

const char* const kFakeId = R"(#!/bin/sh
: > "$ZEL_FAKE_OPEN_DIR/id-ran"
)";

std::string ReadAll(const fs::path& file)
{
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteScript(const fs::path& file, const char* text)
{
  std::ofstream(file, std::ios::binary) << text;
  fs::permissions(file, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

/// A process's stat file; empty when the process ended while it was read (the read then fails with
/// "No such process", which the stream reports by throwing).
std::string ReadProcessStat(const fs::path& process)
{
  try {
    return ReadAll(process / "stat");
  } catch (const std::ios_base::failure&) {
    return {};
  }
}

/// Children of this process that have exited and not been reaped.
int ZombieChildren()
{
  int zombies = 0;
  const std::string self = std::to_string(::getpid());
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator("/proc", ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos)
      continue;
    const std::string stat = ReadProcessStat(entry.path());
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 4 > stat.size())
      continue;
    // After ") ": the state, then the parent's id.
    const char state = stat[close + 2];
    const std::string rest = stat.substr(close + 4);
    if (state == 'Z' && rest.substr(0, rest.find(' ')) == self)
      ++zombies;
  }
  return zombies;
}

class UrlOpenerTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    fs::create_directories(Bin());
    fs::create_directories(Runs());
    WriteScript(Bin() / "xdg-open", kFakeOpen);
    WriteScript(Bin() / "id", kFakeId);
    const char* path = std::getenv("PATH");
    ::setenv("PATH", (Bin().string() + ":" + (path != nullptr ? path : "/usr/bin:/bin")).c_str(), 1);
    ::setenv("ZEL_FAKE_OPEN_DIR", Runs().c_str(), 1);
    VyLogger::GetInstance().SetFolder(temp_.Path() / "logs");
    VyLogger::GetInstance().SetName("urlopener");
  }

  fs::path Bin() const { return temp_.Path() / "bin"; }
  fs::path Runs() const { return temp_.Path() / "runs"; }

  std::vector<fs::path> FinishedRuns() const
  {
    std::vector<fs::path> runs;
    for (const auto& entry : fs::directory_iterator(Runs())) {
      if (entry.is_directory() && fs::exists(entry.path() / "done"))
        runs.push_back(entry.path());
    }
    return runs;
  }

  /// Waits for the one run of the fake and returns its folder; empty on time-out.
  fs::path WaitForRun() const
  {
    for (int i = 0; i < 500; ++i) {
      const std::vector<fs::path> runs = FinishedRuns();
      if (!runs.empty())
        return runs.front();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
  }

  static bool WaitForNoZombies()
  {
    for (int i = 0; i < 500; ++i) {
      if (ZombieChildren() == 0)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  std::string Logs() const
  {
    std::string text;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(temp_.Path() / "logs", ignored))
      text += ReadAll(entry.path());
    return text;
  }

  ScopedTempFolder temp_;
};

TEST_F(UrlOpenerTest, WebUrlsArriveAsOneArgumentByteForByteAndNothingElseRuns)
{
  const std::string urls[] = {
      "http://cms.example/export?id=501",
      "HTTPS://cms.example/a\"b'c\"",
      "Http://cms.example/$(id)",
      "https://cms.example/`id`",
      "http://cms.example/x;id",
      "https://cms.example/x&&id",
      "hTTp://cms.example/$HOME|id",
      "https://cms.example/caf\xC3\xA9",
  };
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    for (const fs::path& old : FinishedRuns())
      fs::remove_all(old);
    ASSERT_TRUE(OpenUrlInBrowser(url));
    const fs::path run = WaitForRun();
    ASSERT_FALSE(run.empty()) << "xdg-open did not run";
    EXPECT_EQ(ReadAll(run / "count"), "1");
    EXPECT_EQ(ReadAll(run / "arg1"), url);
    EXPECT_EQ(FinishedRuns().size(), 1u);
    EXPECT_TRUE(WaitForNoZombies());
  }
  EXPECT_FALSE(fs::exists(Runs() / "id-ran"));
}

TEST_F(UrlOpenerTest, AnythingButAnAbsoluteWebUrlStartsNothingAndLogsAWarning)
{
  const std::string refused[] = {
      "file:///etc/passwd", "javascript:x", "ftp://h/x", "", "open x",
      "http://h/a b", "http://h/a\nb", "http:///etc/passwd", "http:", "https//h/x",
      " http://h/x", "http://h/x\t", "http://h/\x7F", "http://h/\xC2\x85",
  };
  for (const std::string& url : refused) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(OpenUrlInBrowser(url));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(fs::is_empty(Runs()));
  const std::string logs = Logs();
  std::size_t warnings = 0;
  for (std::size_t at = logs.find("[WARN]"); at != std::string::npos; at = logs.find("[WARN]", at + 1))
    ++warnings;
  EXPECT_EQ(warnings, std::size(refused));
  EXPECT_NE(logs.find("not opening \"file:///etc/passwd\""), std::string::npos) << logs;
  EXPECT_NE(logs.find("not opening \"http://h/a?b\""), std::string::npos) << "a newline stays inside its line";
}

}  // namespace
