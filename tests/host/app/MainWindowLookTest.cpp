// The main window inside a test host (no plug-ins) under a real X server: the host's menus and
// their states, the interface colour reaching the window, the status line's error.

#include "host/app/MainWindow.h"
#include "host/app/InterfaceBrightness.h"
#include "host/journal/Journal.h"
#include "host/native/NativeScreenshot.h"
#include "host/native/NativeWindows.h"
#include "host/runner/MainLoop.h"
#include "host/base/HostSettings.h"
#include "host/views/HostStatus.h"
#include "host/testing/TestHost.h"
#include "host/views/HostUI.h"

#include <gtest/gtest.h>

#include "TestTemporaryHome.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace hs {
namespace {

class MainWindowLookTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "needs a display (run under xvfb-run -a)";
    host_->GetMainLoop().SetInteractive(true);
    ASSERT_TRUE(host_->GetUI().GetNativeWindows().Available());
    window_ = std::make_unique<MainWindow>(host_->GetUI(), host_->GetDocuments(), host_->GetCommands(), host_->GetMainLoop());
    ASSERT_TRUE(window_->Open());
  }
  NativeWindows& Natives() { return host_->GetUI().GetNativeWindows(); }
  std::vector<uint32> Pixels(uint64 window, int32& width, int32& height) {
    Natives().Sync();
    std::vector<uint32> pixels;
    Natives().Capture(window, pixels, width, height);
    return pixels;
  }

  TestHost host_;
  std::unique_ptr<MainWindow> window_;
};

TEST_F(MainWindowLookTest, HostMenusWithoutADocument) {
  EXPECT_EQ(GetMainWindow(), window_.get());
  EXPECT_EQ(window_->GetTitle(), "Zel Host");
  EXPECT_NE(window_->GetContentWindow(), 0u);
  const std::vector<MenuEntryInfo> menus = window_->DescribeMenus();
  const std::vector<MenuEntryInfo> expected = {
      {"File > Open...", "Open...", true, false, "Ctrl+O", false},
      {"File > Close", "Close", false, false, "Ctrl+W", false},
      {"File > Save", "Save", false, false, "Ctrl+S", true},
      {"File > Save As...", "Save As...", false, false, "Ctrl+Shift+S", false},
      {"File > Document Fonts...", "Document Fonts...", false, false, "", false},
      {"File > Quit", "Quit", true, false, "Ctrl+Q", true},
      {"Edit > Undo", "Undo", false, false, "Ctrl+Z", false},
      {"Edit > Redo", "Redo", false, false, "Ctrl+Shift+Z", false},
      {"Edit > Cut", "Cut", false, false, "Ctrl+X", true},
      {"Edit > Copy", "Copy", false, false, "Ctrl+C", false},
      {"Edit > Paste", "Paste", false, false, "Ctrl+V", false},
      {"Edit > Clear", "Clear", false, false, "", false},
      {"Edit > Select All", "Select All", false, false, "Ctrl+A", false},
      {"View > Zoom In", "Zoom In", false, false, "Ctrl+=", false},
      {"View > Zoom Out", "Zoom Out", false, false, "Ctrl+-", false},
      {"View > Actual Size", "Actual Size", false, false, "Ctrl+1", false},
      {"View > Fit Page", "Fit Page", false, false, "Ctrl+0", false},
      {"View > Light Interface", "Light Interface", true, true, "", true},
      {"View > Medium Light Interface", "Medium Light Interface", true, false, "", false},
      {"View > Medium Dark Interface", "Medium Dark Interface", true, false, "", false},
      {"View > Dark Interface", "Dark Interface", true, false, "", false},
      {"Layout > Go to Page...", "Go to Page...", false, false, "Ctrl+J", false},
      {"Layout > Delete Page", "Delete Page", false, false, "", false},
  };
  EXPECT_EQ(menus, expected);
  // A disabled entry does not run; Quit stops the main loop and is journaled.
  EXPECT_FALSE(window_->ChooseMenuEntry("File > Close"));
  EXPECT_FALSE(window_->ChooseMenuEntry("File > Nothing"));
  EXPECT_TRUE(window_->ChooseMenuEntry("File > Quit"));
  const std::vector<std::string> lines = host_.GetJournal().Texts("menu");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "disabled File > Close"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "chose File > Quit"), lines.end());
  window_->Close();
  EXPECT_EQ(GetMainWindow(), nullptr);
}

TEST_F(MainWindowLookTest, FollowsTheInterfaceColourAndShowsTheLastError) {
  const uint64 main = window_->GetWindow();
  host_->GetUI().SetInterfaceColor(3, 0x3030, 0x3030, 0x3030);
  host_->GetUI().GetStatus().Set(StatusField::kServer, "https://zel.example:8443");
  host_->GetUI().GetStatus().Set(StatusField::kLastError, "The server cannot be reached.");
  int32 width = 0, height = 0;
  const std::vector<uint32> pixels = Pixels(main, width, height);
  ASSERT_FALSE(pixels.empty());
  // The menu bar's background is the interface colour.
  EXPECT_EQ(pixels[static_cast<std::size_t>(2 * width + width - 3)], 0x303030u);
  // The status line (the last rows) holds the error's red text at its right.
  bool red = false;
  for (int32 y = height - 20; y < height; ++y) {
    for (int32 x = width / 2; x < width; ++x) {
      const uint32 p = pixels[static_cast<std::size_t>(y * width + x)];
      const int r = static_cast<int>(p >> 16), g = static_cast<int>((p >> 8) & 0xFF);
      red = red || r > g + 80;
    }
  }
  EXPECT_TRUE(red) << "no error text in the status line";
  const std::filesystem::path file = std::filesystem::path(ZEL_BINARY_DIR) / "screenshots" / "main-window-dark-error.png";
  EXPECT_TRUE(WriteWindowPng(Natives(), main, file));
}

// The View menu chooses the interface's brightness: the windows follow it at once, the entry is
// ticked, and the choice is kept in the profile, where the next run's main window finds it.
TEST_F(MainWindowLookTest, TheBrightnessChosenInTheViewMenuIsShownAndKept) {
  const TestTemporaryHome home;
  home.UseAsHome();
  ASSERT_TRUE(window_->ChooseMenuEntry("View > Dark Interface"));
  EXPECT_EQ(host_->GetSettings().interfaceColors.at(3), (std::array<uint16, 3>{0x3232, 0x3232, 0x3232}));
  int32 width = 0, height = 0;
  const std::vector<uint32> pixels = Pixels(window_->GetWindow(), width, height);
  ASSERT_FALSE(pixels.empty());
  EXPECT_EQ(pixels[static_cast<std::size_t>(2 * width + width - 3)], 0x323232u) << "the menu bar follows";
  std::vector<std::string> ticked;
  for (const MenuEntryInfo& entry : window_->DescribeMenus())
    if (entry.checked) ticked.push_back(entry.path);
  EXPECT_EQ(ticked, std::vector<std::string>{"View > Dark Interface"});
  EXPECT_EQ(TestTemporaryHome::ReadFile(home.Path() / ".zelhost" / "interface"), "brightness=dark\n");

  // The next run: a fresh host's main window starts dark.
  window_->Close();
  window_.reset();
  host_->GetUI().SetInterfaceColor(3, 0xF0F0, 0xF0F0, 0xF0F0);
  window_ = std::make_unique<MainWindow>(host_->GetUI(), host_->GetDocuments(), host_->GetCommands(), host_->GetMainLoop());
  ASSERT_TRUE(window_->Open());
  EXPECT_EQ(InterfaceBrightnessSetting::Current(), InterfaceBrightness::kDark);
  EXPECT_EQ(InterfaceBrightnessSetting::Read(home.Path() / "nothing"), std::nullopt);
  // Closed while the profile is still there (it remembers its palettes into it).
  window_->Close();
}

// A connection state longer than the line (the reason for working standalone) ends in an ellipsis
// inside the line: the status line's right padding stays empty.
TEST_F(MainWindowLookTest, LongStatusTextIsElidedInsideTheLine) {
  const uint64 main = window_->GetWindow();
  std::string reason = "Standalone: no session from the local client service on port 40000:";
  while (reason.size() < 400) reason += " Connection refused";
  host_->GetUI().GetStatus().Set(StatusField::kConnection, reason);
  int32 width = 0, height = 0;
  const std::vector<uint32> pixels = Pixels(main, width, height);
  ASSERT_FALSE(pixels.empty());
  std::size_t text = 0;
  for (int32 y = height - 20; y < height - 2; ++y) {
    const uint32 background = pixels[static_cast<std::size_t>(y * width + width - 1)];
    for (int32 x = width - 6; x < width; ++x) text += pixels[static_cast<std::size_t>(y * width + x)] != background;
  }
  EXPECT_EQ(text, 0u) << "the status text runs into the line's right edge";
  const std::filesystem::path file = std::filesystem::path(ZEL_BINARY_DIR) / "screenshots" / "main-window-long-status.png";
  EXPECT_TRUE(WriteWindowPng(Natives(), main, file));
}

}  // namespace
}  // namespace hs
