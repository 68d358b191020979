// The host's own windows under a real X server (run under xvfb-run): drawing into a window shows
// on the screen, and the window's events reach the sink that listens to it.

#include "host/idle/HostClock.h"
#include "host/journal/Journal.h"
#include "host/native/NativeCanvas.h"
#include "host/native/NativeEvent.h"
#include "host/native/NativeScreenshot.h"
#include "host/native/NativeWindows.h"
#include "host/progress/BaseProgressBar.h"
#include "host/progress/BusyScope.h"
#include "host/runner/MainLoop.h"
#include "host/testing/TestHost.h"
#include "host/views/HostUI.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

// After the test framework, whose names the X headers would shadow.
#include <X11/Xlib.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "XDriver.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace hs {
namespace {

class RecordingSink : public NativeEventSink {
public:
  void OnNativeEvent(const NativeEvent& event) override { events.push_back(event); }
  std::vector<NativeEvent> events;
};

class NativeCanvasTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "needs a display (run under xvfb-run -a)";
    host_->GetMainLoop().SetInteractive(true);
    ASSERT_TRUE(Natives().Available());
  }
  NativeWindows& Natives() { return host_->GetUI().GetNativeWindows(); }

  // Dispatches until the sink has an event of the kind (10 s at most).
  bool WaitFor(RecordingSink& sink, NativeEvent::Kind kind) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      Natives().Sync();
      Natives().DispatchEvents();
      for (const NativeEvent& event : sink.events)
        if (event.kind == kind) return true;
      struct timespec pause {0, 2'000'000};
      nanosleep(&pause, nullptr);
    }
    return false;
  }

  // A key press of the letter sent to the window.
  void SendKey(uint64 window, char letter) {
    auto* display = static_cast<Display*>(Natives().GetDisplay());
    XEvent key{};
    key.xkey.type = KeyPress;
    key.xkey.window = window;
    key.xkey.display = display;
    key.xkey.keycode = XKeysymToKeycode(display, static_cast<KeySym>(letter));
    XSendEvent(display, window, False, KeyPressMask, &key);
  }

  // A main window of 120 x 60 listened to by the sink and shown, 0 if it never showed; its first
  // exposure and the journal so far are cleared, so that what follows is the case's own.
  uint64 ShownMainWindow(RecordingSink& sink, const char* title) {
    const uint64 window = Natives().CreateTopLevel(NativeWindowRole::kMain, 0, 0, 120, 60, title);
    Natives().Listen(window, &sink);
    Natives().Map(window);
    if (!WaitFor(sink, NativeEvent::Kind::kExpose)) return 0;
    sink.events.clear();
    host_.GetJournal().Clear();
    return window;
  }

  TestHost host_;
};

TEST_F(NativeCanvasTest, DrawnShapesAndTextReachTheScreen) {
  const uint64 window = Natives().CreateTopLevel(NativeWindowRole::kMain, 0, 0, 200, 80, "Canvas");
  ASSERT_NE(window, 0u);
  RecordingSink sink;
  Natives().Listen(window, &sink);
  Natives().Map(window);
  ASSERT_TRUE(WaitFor(sink, NativeEvent::Kind::kExpose));

  NativeCanvas canvas(Natives(), window);
  ASSERT_TRUE(canvas.Begin(200, 80, 0xFFFFFF));
  canvas.Fill(10, 10, 20, 20, 0xFF0000);
  canvas.Text(40, 30, "Check In Layout", 0x000000);
  canvas.End();
  Natives().Sync();

  std::vector<uint32> pixels;
  int32 width = 0, height = 0;
  ASSERT_TRUE(Natives().Capture(window, pixels, width, height));
  ASSERT_EQ(width, 200);
  EXPECT_EQ(pixels[15 * 200 + 15], 0xFF0000u);
  EXPECT_EQ(pixels[70 * 200 + 190], 0xFFFFFFu);
  int dark = 0;
  for (int y = 15; y < 35; ++y)
    for (int x = 40; x < 40 + canvas.TextWidth("Check In Layout"); ++x) dark += (pixels[y * 200 + x] & 0xFF) < 0x80;
  EXPECT_GT(dark, 40) << "the text left no dark pixels";
  EXPECT_GT(canvas.TextWidth("Check In Layout"), canvas.TextWidth("Check"));
  EXPECT_LE(canvas.TextWidth(canvas.Elide("Check In Layout", 60)), 60);

  const auto file = std::filesystem::temp_directory_path() / "zel-native-canvas.png";
  EXPECT_TRUE(WriteWindowPng(Natives(), window, file));
  EXPECT_GT(std::filesystem::file_size(file), 100u);
  std::filesystem::remove(file);
  Natives().Destroy(window);
}

// One process, one connection after another (as a host's windows come and go with the hosts of a
// benchmark's iterations, or of the cases a program runs in one process): each draws its text in the
// interface font, and none meets what an earlier one left behind (requests sent with the codes of a
// closed connection: an X error, a reply out of step that ends the process, or a wait for a reply
// that never comes). The connections run in a child process, so that a hang fails at the deadline.
TEST(NativeConnectionsTest, EachConnectionAfterAnotherClosedDrawsItsText) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "needs a display (run under xvfb-run -a)";
  constexpr int kConnections = 12;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Exit codes: 0 all drew; the round that met an X error; 100 + the round that drew no text.
    const struct timespec pause {0, 5'000'000};
    for (int round = 1; round <= kConnections; ++round) {
      TestHost host;
      host->GetMainLoop().SetInteractive(true);
      NativeWindows& natives = host->GetUI().GetNativeWindows();
      if (!natives.Available()) _exit(100 + round);
      const uint64 window = natives.CreateTopLevel(NativeWindowRole::kMain, 0, 0, 200, 40, "Connection");
      natives.Map(window);
      for (int wait = 0; wait < 6000 && !natives.IsMapped(window); ++wait) nanosleep(&pause, nullptr);
      {
        NativeCanvas canvas(natives, window);
        if (!canvas.Begin(200, 40, 0xFFFFFF)) _exit(100 + round);
        canvas.Text(10, 25, "Check In Layout", 0x000000);
        canvas.End();
      }
      natives.Sync();
      std::vector<uint32> pixels;
      int32 width = 0, height = 0;
      int dark = 0;
      if (natives.Capture(window, pixels, width, height))
        for (const uint32 pixel : pixels) dark += (pixel & 0xFF) < 0x80;
      for (const std::string& line : host.GetJournal().Texts("native"))
        if (line.rfind("X error", 0) == 0) _exit(round);
      if (dark < 40) _exit(100 + round);
      natives.Destroy(window);
    }
    _exit(0);
  }
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + kEventDeadline;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      FAIL() << "the connections hung";
    }
    const struct timespec pause {0, 20'000'000};
    nanosleep(&pause, nullptr);
  }
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  const int code = WEXITSTATUS(status);
  EXPECT_EQ(code, 0) << (code > 100 ? "no text from connection " + std::to_string(code - 100)
                                    : "connection " + std::to_string(code) + " met an X error");
}

TEST_F(NativeCanvasTest, ButtonsKeysAndCloseRequestsReachTheListeningSink) {
  const uint64 window = Natives().CreateTopLevel(NativeWindowRole::kDialog, 0, 0, 120, 60, "Events");
  RecordingSink sink;
  Natives().Listen(window, &sink);
  Natives().Map(window);
  ASSERT_TRUE(WaitFor(sink, NativeEvent::Kind::kExpose));

  auto* display = static_cast<Display*>(Natives().GetDisplay());
  XEvent press{};
  press.xbutton.type = ButtonPress;
  press.xbutton.window = window;
  press.xbutton.x = 17;
  press.xbutton.y = 23;
  press.xbutton.button = Button1;
  press.xbutton.state = ShiftMask;
  XSendEvent(display, window, False, ButtonPressMask, &press);
  XEvent key{};
  key.xkey.type = KeyPress;
  key.xkey.window = window;
  key.xkey.display = display;
  key.xkey.keycode = XKeysymToKeycode(display, 'a');
  XSendEvent(display, window, False, KeyPressMask, &key);
  xdriver::SendCloseRequest(display, window);

  ASSERT_TRUE(WaitFor(sink, NativeEvent::Kind::kClose));
  const auto find = [&](NativeEvent::Kind kind) {
    for (const NativeEvent& event : sink.events)
      if (event.kind == kind) return event;
    return NativeEvent{};
  };
  const NativeEvent down = find(NativeEvent::Kind::kButtonDown);
  EXPECT_EQ(down.window, window);
  EXPECT_EQ(down.x, 17);
  EXPECT_EQ(down.y, 23);
  EXPECT_EQ(down.button, 1);
  EXPECT_EQ(down.modifiers, kNativeShift);
  EXPECT_EQ(find(NativeEvent::Kind::kKeyDown).text, "a");

  // After Destroy the window's events go nowhere.
  Natives().Destroy(window);
  sink.events.clear();
  Natives().Sync();
  EXPECT_EQ(Natives().DispatchEvents(), 0);
}

// While work keeps the main thread, the windows get their exposures and resizes, and the input the
// user gave them meanwhile is dropped: it never reaches the sink, then or later.
TEST_F(NativeCanvasTest, WhileBusyExposuresAreDeliveredAndInputIsDropped) {
  RecordingSink sink;
  const uint64 window = ShownMainWindow(sink, "Busy");
  ASSERT_NE(window, 0u);

  auto* display = static_cast<Display*>(Natives().GetDisplay());
  XEvent press{};
  press.xbutton.type = ButtonPress;
  press.xbutton.window = window;
  press.xbutton.button = Button1;
  XSendEvent(display, window, False, ButtonPressMask, &press);
  SendKey(window, 'a');
  Natives().Invalidate(window, 0, 0, 40, 30);
  Natives().Sync();
  bool exposed = false;
  for (int attempt = 0; attempt < 500 && !exposed; ++attempt) {
    Natives().DispatchWhileBusy();
    for (const NativeEvent& event : sink.events) exposed = exposed || event.kind == NativeEvent::Kind::kExpose;
    if (!exposed) {
      struct timespec pause {0, 2'000'000};
      nanosleep(&pause, nullptr);
      Natives().Sync();
    }
  }
  EXPECT_TRUE(exposed);
  Natives().Sync();
  Natives().DispatchEvents();
  for (const NativeEvent& event : sink.events) {
    EXPECT_NE(event.kind, NativeEvent::Kind::kButtonDown);
    EXPECT_NE(event.kind, NativeEvent::Kind::kKeyDown);
  }
  EXPECT_TRUE(host_.GetJournal().Contains("native", "busy: 2 input events dropped"))
      << ::testing::PrintToString(host_.GetJournal().Texts("native"));
  Natives().Destroy(window);
}

// Work that keeps the main thread shows its busy state only after the progress bars' delay: what
// the user types before then is held and delivered after the work (they saw no sign of it), what
// they type once it shows is dropped. The work's age is read from the host's clock, set here.
TEST_F(NativeCanvasTest, InputBeforeTheBusyStateShowsComesAfterTheWorkAndInputAfterItIsDropped) {
  RecordingSink sink;
  const uint64 window = ShownMainWindow(sink, "Typing");
  ASSERT_NE(window, 0u);
  const auto type = [&](char letter) {
    SendKey(window, letter);
    Natives().Sync();
  };
  const auto typed = [&] {
    std::string letters;
    for (const NativeEvent& event : sink.events)
      if (event.kind == NativeEvent::Kind::kKeyDown) letters += event.text;
    return letters;
  };
  HostClock& clock = *HostClock::Running();
  clock.UseFakeTime(5000);
  {
    BusyScope work("Work", "Waiting");
    type('a');
    work.Tick();  // quiet: nothing read yet
    clock.Advance(static_cast<uint64>(BusyScope::kQuiet.count()));
    type('b');
    work.Tick();  // no busy state yet: "a" and "b" held
    clock.Advance(static_cast<uint64>(BaseProgressBar::kShowDelay.count()));
    type('c');
    work.Tick();  // the busy state shows: "c" dropped
    EXPECT_EQ(typed(), "") << "nothing reaches the window while the work goes on";
  }
  Natives().Sync();
  Natives().DispatchEvents();
  EXPECT_EQ(typed(), "ab");
  EXPECT_EQ(host_.GetJournal().Texts("native"),
            (std::vector<std::string>{"busy: 2 input events held", "busy: 1 input events dropped"}));
  Natives().Destroy(window);
}

}  // namespace
}  // namespace hs
