// The host's progress bars as windows under a real X server (run under xvfb-run): short work shows
// nothing, a long download shows its window with the text and the bar while it runs, a click on
// Cancel ends it early, and the window closes with the bar.

#include "host/native/NativeScreenshot.h"
#include "host/native/NativeWindows.h"
#include "host/progress/ProgressSuppressor.h"
#include "host/progress/RangeProgressBar.h"
#include "host/progress/TaskProgressBar.h"
#include "host/runner/MainLoop.h"
#include "host/journal/Journal.h"
#include "host/testing/TestHost.h"
#include "host/views/HostUI.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

// After the test framework, whose names the X headers would shadow.
#include "XDriver.h"

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace hs {
namespace {

PMString Plain(const std::string& text) {
  PMString s(text.c_str());
  s.SetTranslatable(kFalse);
  return s;
}

std::filesystem::path Screenshots() { return std::filesystem::path(ZEL_BINARY_DIR) / "screenshots"; }

using Clock = std::chrono::steady_clock;

// Without a window manager (Xvfb has none); the road test of the plug-in's download bar runs with
// one too.
class ProgressWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "needs a display (run under xvfb-run -a)";
    host_->GetMainLoop().SetInteractive(true);
    ASSERT_TRUE(Natives().Available());
    ASSERT_NE(driver_.Get(), nullptr) << "no second connection to the display";
  }
  NativeWindows& Natives() { return host_->GetUI().GetNativeWindows(); }

  TestHost host_;
  xdriver::Driver driver_;
};

TEST_F(ProgressWindowTest, ShortWorkShowsNothing) {
  // Only what ran before the delay counts (a loaded machine may stretch the work past it).
  bool allEarly = true;
  {
    const Clock::time_point opened = Clock::now();
    RangeProgressBar bar(Plain("(0/10) Downloading"), 0, 10, kTrue, kTrue);
    for (int32 i = 1; i <= 10; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      bar.SetTaskText(Plain("(" + std::to_string(i) + "/10) Downloading"));
      bar.SetPosition(i);
      if (Clock::now() - opened < BaseProgressBar::kShowDelay) {
        EXPECT_EQ(bar.GetWindow(), 0u);
      } else {
        allEarly = false;
      }
    }
  }
  {
    // Nor inside a suppressor, however long the work.
    ProgressSuppressor quiet;
    TaskProgressBar bar(Plain("Checking in"), 3);
    std::this_thread::sleep_for(BaseProgressBar::kShowDelay + std::chrono::milliseconds(50));
    bar.DoTask(Plain("Uploading"));
    EXPECT_EQ(bar.GetWindow(), 0u);
  }
  for (const std::string& line : host_.GetJournal().Texts("progress"))
    if (allEarly) EXPECT_EQ(line.find("window"), std::string::npos) << line;
}

TEST_F(ProgressWindowTest, ADownloadShowsItsWindowAndCancelEndsItEarly) {
  // What the UI plug-in does for a download: a range bar over the files, its text and position set
  // after each piece; here 150 pieces of 20 ms, cancellable. A third of the way the work waits for
  // its window (however late a busy machine shows it), which is pictured before Cancel is clicked;
  // then the work waits for the click to reach the bar, and ends at the next piece.
  constexpr int32 kPieces = 150;
  constexpr int32 kClickedAt = kPieces / 3;
  const Clock::time_point start = Clock::now();
  uint64 shown = 0;
  bool clicked = false;
  int32 cancelledAt = -1;
  std::chrono::milliseconds firstShown{0};
  const auto waitFor = [](const std::function<bool()>& done) {
    const Clock::time_point deadline = Clock::now() + kEventDeadline;
    while (!done()) {
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  };
  const auto noteShown = [&](const RangeProgressBar& bar) {
    if (bar.GetWindow() != 0 && shown == 0) {
      shown = bar.GetWindow();
      firstShown = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    }
  };
  std::vector<uint32> pixels;
  int32 width = 0, height = 0;
  const auto blueCount = [&] { return std::count(pixels.begin(), pixels.end(), 0x2F6FB5u); };
  {
    RangeProgressBar bar(Plain("Downloading \"Front page\""), 0, kPieces, kTrue, kTrue);
    for (int32 piece = 1; piece <= kPieces; ++piece) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      bar.SetTaskText(Plain("(" + std::to_string(piece) + "/" + std::to_string(kPieces) + ") front-page.indd"));
      bar.SetPosition(piece);
      if (bar.WasCancelled()) {
        cancelledAt = piece;
        break;
      }
      noteShown(bar);
      if (piece != kClickedAt) continue;
      // The window, viewable and painted with its bar.
      ASSERT_TRUE(waitFor([&] {
        bar.SetPosition(piece);
        noteShown(bar);
        if (shown == 0 || !driver_.Viewable(static_cast<Window>(shown))) return false;
        Natives().Sync();
        return Natives().Capture(shown, pixels, width, height) && blueCount() > 0;
      })) << "no progress window with its bar";
      ASSERT_TRUE(WriteWindowPng(Natives(), shown, Screenshots() / "progress-window.png"));
      // The bar: filled as far as the work (its inside is (width - 40 - 2) by 12 pixels).
      const double filled = static_cast<double>(blueCount()) / ((width - 42) * 12);
      const double done = static_cast<double>(piece) / kPieces;
      EXPECT_GT(filled, done - 0.09) << "the bar is not filled as far as the work";
      EXPECT_LT(filled, done + 0.09);
      int dark = 0;
      for (int32 y = 0; y < 60; ++y)
        for (int32 x = 0; x < width; ++x) dark += (pixels[y * width + x] & 0xFF) < 0x80;
      EXPECT_GT(dark, 300) << "the title and the task text left too few dark pixels";
      // Cancel stands at the bottom right.
      driver_.Click(static_cast<Window>(shown), width - 20 - 30, height - 20 - 14);
      clicked = true;
      EXPECT_TRUE(waitFor([&] { return bar.WasCancelled() == kTrue; })) << "the click on Cancel did not reach the bar";
    }
  }
  ASSERT_NE(shown, 0u) << "no progress window";
  EXPECT_GE(firstShown, BaseProgressBar::kShowDelay);
  ASSERT_TRUE(clicked);
  EXPECT_EQ(cancelledAt, kClickedAt + 1) << "the work did not end at the first piece after the cancel";
  Natives().Sync();
  EXPECT_FALSE(driver_.Viewable(static_cast<Window>(shown))) << "the window outlived its bar";
  const std::vector<std::string> lines = host_.GetJournal().Texts("progress");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "range window " + std::to_string(shown)), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "range cancelled"), lines.end());
  EXPECT_EQ(lines.back(), "range close");
}

TEST_F(ProgressWindowTest, ATaskBarWithoutCancelShowsTheTasksDone) {
  TaskProgressBar bar(Plain("Checking in \"Front page\""), 4, kTrue, kFalse);
  const char* const steps[] = {"Saving", "Making previews", "Uploading", "Releasing"};
  uint64 shown = 0;
  for (int32 task = 0; task < 4; ++task) {
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(150);
    bar.SetTaskStatus(Plain(steps[task]));
    while (Clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(15));
      EXPECT_FALSE(bar.WasCancelled());
    }
    bar.DoTask(Plain(""));
    if (task == 2 && bar.GetWindow() != 0) {
      shown = bar.GetWindow();
      driver_.Key(static_cast<Window>(shown), XK_Escape);
      for (int i = 0; i < 20; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(bar.WasCancelled()) << "a bar that allows no cancelling was cancelled";
      }
      Natives().Sync();
      EXPECT_TRUE(WriteWindowPng(Natives(), shown, Screenshots() / "progress-task-window.png"));
    }
  }
  EXPECT_NE(shown, 0u) << "no window after 0.45 s of work";
}

}  // namespace
}  // namespace hs

