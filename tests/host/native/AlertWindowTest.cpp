// The host's alerts as windows under a real X server (run under xvfb-run), with and without a
// window manager: the buttons, Return, Escape, the close box and a real click give the answer, the
// message is wrapped to the window, and CAlert waits in a modal loop that keeps the main loop and
// the toolkit's pump running.

#include "host/alerts/AlertScript.h"
#include "host/alerts/CAlert.h"
#include "host/native/AlertWindow.h"
#include "host/native/NativeCanvas.h"
#include "host/native/NativeScreenshot.h"
#include "host/native/NativeWindows.h"
#include "host/runner/MainLoop.h"
#include "host/journal/Journal.h"
#include "host/testing/TestHost.h"
#include "host/views/HostUI.h"

#include <gtest/gtest.h>

// After the test framework, whose names the X headers would shadow.
#include "XDriver.h"

#include <X11/keysym.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace hs {
namespace {

// The alerts get literal texts, so translation is switched off for each string and the journal
// lines checked at the end can quote them word for word.
PMString Plain(const char* text) {
  PMString s(text);
  s.SetTranslatable(kFalse);
  return s;
}

// Lies under the build directory, whose path arrives as a macro and must be a string literal.
std::filesystem::path Screenshots() { return std::filesystem::path(ZEL_BINARY_DIR) / "screenshots"; }

// Runs each test without a window manager (Xvfb has none) and with a minimal one.
class AlertWindowTest : public ::testing::TestWithParam<bool> {
protected:
  // A skip here also keeps the test body from running, so the bodies can rely on a display and,
  // where the parameter asks for one, on a running window manager.
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "needs a display (run under xvfb-run -a)";
    if (GetParam()) {
      manager_ = std::make_unique<xdriver::WindowManager>();
      if (!manager_->Running()) GTEST_SKIP() << "no window manager (evilwm, installed by scripts/setup.sh)";
    }
    // Comes before the first use of the native windows, because a host that is not interactive
    // opens none.
    host_->GetMainLoop().SetInteractive(true);
    ASSERT_TRUE(Natives().Available());
    // The driver is a member and was constructed before any skip above could happen, so its
    // connection is checked only now. The tests pass this pointer to Xlib macros, which would
    // dereference null.
    ASSERT_NE(driver_.Get(), nullptr) << "no second connection to the display";
  }
  NativeWindows& Natives() { return host_->GetUI().GetNativeWindows(); }
  std::string Suffix() const { return GetParam() ? "-wm" : ""; }

  // Dispatches the host's events until the alert has been painted (10 s at most).
  bool WaitExposed(const AlertWindow& alert) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end && !alert.WasExposed()) {
      Natives().Sync();
      Natives().DispatchEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Asks once more instead of returning false after the deadline, so an exposure handled in the
    // last round still counts.
    return alert.WasExposed();
  }

  // Members are destroyed in reverse order: the driver's connection goes first, then the window
  // manager, and the host last.
  TestHost host_;
  std::unique_ptr<xdriver::WindowManager> manager_;
  xdriver::Driver driver_;
};

TEST_P(AlertWindowTest, KeysTheCloseBoxAndClicksAnswerWithTheirButton) {
  enum class Act { kReturn, kEscape, kClose, kClick, kTabSpace };
  struct Case {
    const char* name;
    std::vector<std::string> buttons;
    int16 defaultButton;
    int16 cancelButton;
    Act act;
    // A button number counted from 1, read by kClick alone; the other acts leave it 0. Numbers
    // follow the position in the list, so with {"", "Retry", "Skip"} a click on "Skip" is 3
    // although only two buttons have a label.
    int16 clicked;
    int16 expected;
  };
  const Case cases[] = {
      {"Return presses the default", {"OK", "Cancel", ""}, 1, 2, Act::kReturn, 0, 1},
      {"Escape presses cancel", {"OK", "Cancel", ""}, 1, 2, Act::kEscape, 0, 2},
      {"the close box answers as cancel", {"Yes", "No", "Cancel"}, 1, 3, Act::kClose, 0, 3},
      {"a click presses the button under the pointer", {"Save", "Don't Save", "Cancel"}, 1, 3, Act::kClick, 2, 2},
      {"a click on the first button", {"Save", "Don't Save", "Cancel"}, 3, 3, Act::kClick, 1, 1},
      {"Tab moves the focus, Space presses it", {"OK", "Cancel", ""}, 1, 2, Act::kTabSpace, 0, 2},
      {"an absent button keeps the others' numbers", {"", "Retry", "Skip"}, 2, 3, Act::kClick, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared outside the block so that the window can still be looked up after the alert's
    // destructor has run.
    uint64 shown = 0;
    {
      AlertWindow alert(Natives(), "zelhost", "The layout \"Front page\" was changed by another user.", c.buttons,
                        c.defaultButton, c.cancelButton);
      ASSERT_TRUE(alert.Open(0));
      shown = alert.GetWindow();
      ASSERT_TRUE(WaitExposed(alert));
      ASSERT_TRUE(driver_.Viewable(shown));
      const Window window = static_cast<Window>(shown);
      // The input is sent before the modal loop starts, on the same thread. It waits on the host's
      // connection until RunModal dispatches it, so no second thread is needed here.
      switch (c.act) {
        case Act::kReturn:
          driver_.Key(window, XK_Return);
          break;
        case Act::kEscape:
          driver_.Key(window, XK_Escape);
          break;
        case Act::kClose:
          driver_.Close(window);
          break;
        case Act::kClick: {
          int32 x = 0, y = 0, w = 0, h = 0;
          ASSERT_TRUE(alert.ButtonRect(c.clicked, x, y, w, h));
          // Aims at the middle of the button: one at x 100 that is 80 wide is clicked at x 140.
          driver_.Click(window, x + w / 2, y + h / 2);
          break;
        }
        case Act::kTabSpace:
          // The focus starts on the default, button 1, and Tab takes it to 2. Had Tab been
          // ignored, Space would answer 1 and the case would fail.
          driver_.Key(window, XK_Tab);
          driver_.Key(window, XK_space);
          break;
      }
      EXPECT_EQ(alert.RunModal(host_->GetMainLoop()), c.expected);
    }
    // The driver asks over its own connection, and the server keeps no order between two
    // connections, so the host's side is synced before the question.
    Natives().Sync();
    EXPECT_FALSE(driver_.Viewable(static_cast<Window>(shown))) << "the window outlived its alert";
  }
}

TEST_P(AlertWindowTest, TheMessageIsWrappedToTheWindowAndLooksClean) {
  // Mixes a dash outside ASCII, a paragraph too long for one line and an explicit line break.
  const std::string message =
      "The layout \"Front page – Sunday edition\" cannot be checked in: the server answered that the "
      "user ana does not hold it any more. Save a copy of your changes, then open the layout again "
      "from the server.\nNothing was lost.";
  AlertWindow alert(Natives(), "zelhost", message, {"Save a Copy", "Discard", "Cancel"}, 1, 3);
  ASSERT_TRUE(alert.Open(0));
  ASSERT_TRUE(WaitExposed(alert));
  Natives().Sync();
  const uint64 window = alert.GetWindow();
  // The suffix keeps the two runs from overwriting each other's picture: alert-window.png and
  // alert-window-wm.png.
  EXPECT_TRUE(WriteWindowPng(Natives(), window, Screenshots() / ("alert-window" + Suffix() + ".png")));
  if (GetParam()) EXPECT_TRUE(WriteWindowPng(Natives(), 0, Screenshots() / "alert-window-wm-screen.png"));
  // A window manager that frames a dialog makes it the child of its own frame window, so the
  // parent is no longer the root.
  if (GetParam()) EXPECT_NE(driver_.Parent(static_cast<Window>(window)), DefaultRootWindow(driver_.Get()))
      << "the window manager did not frame the dialog";

  std::vector<uint32> pixels;
  int32 width = 0, height = 0;
  ASSERT_TRUE(Natives().Capture(window, pixels, width, height));
  int32 bx = 0, by = 0, bw = 0, bh = 0;
  ASSERT_TRUE(alert.ButtonRect(1, bx, by, bw, bh));
  // Text in the message area, none in the right margin (wrapped, not clipped).
  int textPixels = 0, marginPixels = 0;
  // Stops 12 rows above the first button, so its face and label are not counted as message text.
  for (int32 y = 0; y < by - 12; ++y) {
    for (int32 x = 0; x < width; ++x) {
      // Pixels are stored row by row as 0xRRGGBB. The low byte, blue, stands for brightness: black
      // text gives 0x00 and counts, a white ground gives 0xFF and does not.
      const bool dark = (pixels[y * width + x] & 0xFF) < 0x80;
      // The margin is the last 18 columns: in a window 400 wide, columns 382 to 399.
      if (x >= width - 18) marginPixels += dark;
      else textPixels += dark;
    }
  }
  EXPECT_GT(textPixels, 400) << "the message left too few dark pixels";
  EXPECT_EQ(marginPixels, 0) << "the message runs into the right margin";
  NativeCanvas measure(Natives(), 0);
  EXPECT_GE(WrapText(measure, message, width - 40).size(), 4u);
  // The default button's accent face.
  EXPECT_EQ(pixels[(by + 3) * width + bx + 3], 0x2F6FB5u);

  driver_.Key(static_cast<Window>(window), XK_Escape);
  EXPECT_EQ(alert.RunModal(host_->GetMainLoop()), 3);
}

TEST_P(AlertWindowTest, ModalAlertWaitsForTheUserWhileTheLoopAndThePumpRun) {
  std::atomic<int> pumped{0};
  // Sleeps for the time the loop hands it, so the loop does not spin while the alert waits.
  host_->GetMainLoop().SetPlatformPump([&](uint32 milliseconds) {
    ++pumped;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  });

  // A scripted answer still comes first, without a window.
  host_->GetAlerts().PushAnswer(2);
  // The default is 1, so an answer of 2 can only have come from the script.
  EXPECT_EQ(CAlert::ModalAlert(Plain("Merge?"), Plain("Yes"), Plain("No"), Plain(""), 1, CAlert::kWarningIcon), 2);

  std::atomic<unsigned long> seen{0};
  // ModalAlert blocks this thread until it is answered, so the user acts from another one, with a
  // connection of its own.
  std::thread user([&] {
    xdriver::Driver driver;
    if (driver.Get() == nullptr) return;
    const Window dialog = driver.WaitForDialog(std::chrono::seconds(20));
    seen = dialog;
    if (dialog == 0) return;
    // A moment of waiting, so that the loop visibly runs meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    driver.Key(dialog, XK_Escape);
  });
  // The call names a default but no cancel button; Escape must still find "Cancel", button 2.
  const int16 answer = CAlert::ModalAlert(Plain("Discard the changes to the front page?"), Plain("Discard"),
                                          Plain("Cancel"), Plain(""), 1, CAlert::kWarningIcon);
  // Joined before the first ASSERT, which returns on failure: destroying a thread that is still
  // joinable ends the process.
  user.join();
  ASSERT_NE(seen.load(), 0ul) << "no dialog window was mapped";
  EXPECT_EQ(answer, 2);
  EXPECT_GT(pumped.load(), 5) << "the toolkit's pump did not run while the alert waited";

  // The scripted alert leaves one line and no window line. The real one leaves two, its window's
  // number when it opens and the result once it is answered.
  const std::vector<std::string> alerts = host_.GetJournal().Texts("alert");
  ASSERT_EQ(alerts.size(), 3u);
  EXPECT_EQ(alerts[0], "modal \"Merge?\" [\"Yes\", \"No\", \"\"] default 1 icon 2 -> 2");
  EXPECT_EQ(alerts[1], "window " + std::to_string(seen.load()));
  EXPECT_EQ(alerts[2], "modal \"Discard the changes to the front page?\" [\"Discard\", \"Cancel\", \"\"] default 1 icon 2 -> 2");
  Natives().Sync();
  EXPECT_FALSE(driver_.Viewable(static_cast<Window>(seen.load())));
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, AlertWindowTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           // The names become part of the test names, so they must be unique and
                           // hold only letters, digits or underscores.
                           return info.param ? std::string("WithWindowManager") : std::string("Bare");
                         });

}  // namespace
}  // namespace hs
