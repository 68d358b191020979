// Palettes with real X11 windows (run under xvfb-run): the window tree the toolkit attaches to,
// client rectangles, and the error trap when a window goes away behind the host's back.

#include "../panels/PanelTestPlugIn.h"

#include "host/dialogs/DialogManager.h"
#include "host/journal/Journal.h"
#include "host/native/NativeWindows.h"
#include "host/objects/InterfacePtr.h"
#include "host/panels/PaletteManager.h"
#include "host/runner/MainLoop.h"
#include "host/testing/TestHost.h"
#include "host/views/HostUI.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// After the test framework, whose names the X headers would shadow.
#include <X11/Xlib.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace paneltest {
namespace {

using ::testing::HasSubstr;

std::string CommandOutput(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
  return out;
}

std::string Hex(uint64 window) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(window));
  return text;
}

class NativePalettes : public ::testing::Test {
protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "needs a display (run under xvfb-run -a)";
    ASSERT_TRUE(host_.LoadPlugIn(plugin_.Get()));
    host_->GetMainLoop().SetInteractive(true);
  }

  NativeWindows& Natives() { return host_->GetUI().GetNativeWindows(); }
  PaletteManager& Palettes() { return host_->GetUI().GetPalettes(); }

  PanelTestPlugIn plugin_;
  TestHost host_;
};

TEST_F(NativePalettes, PaletteWindowHoldsTwoChildrenAndTheViewFindsTheAttachWindow) {
  const int32 panel = Palettes().Open("Toy Palette");
  const uint64 window = Palettes().GetNativeWindow(panel);
  ASSERT_NE(window, 0u);
  const uint64 first = NativeFirstChild(window);
  const uint64 attach = NativeNextSibling(first);
  ASSERT_NE(first, 0u);
  ASSERT_NE(attach, 0u);
  EXPECT_EQ(NativeNextSibling(attach), 0u);
  EXPECT_EQ(NativeParent(attach), window);
  EXPECT_TRUE(host_.GetJournal().Contains("test", "attach (0, 0, 200, 100)"));

  ASSERT_TRUE(Palettes().Resize(panel, 301, 200));
  PMRect client;
  ASSERT_TRUE(NativeClientRect(attach, client));
  EXPECT_EQ(client, (PMRect{0, 0, 240, 160}));

  Natives().Sync();
  const std::string tree = CommandOutput("xwininfo -tree -id " + Hex(window));
  EXPECT_THAT(tree, HasSubstr("2 children:"));
  EXPECT_THAT(tree, HasSubstr(Hex(attach)));
  EXPECT_THAT(tree, HasSubstr("\"Toy Palette\""));

  Palettes().Close(panel);
  EXPECT_FALSE(NativeClientRect(window, client));
}

TEST_F(NativePalettes, WindowDestroyedBehindTheHostsBackAnswersNoWindow) {
  const int32 panel = Palettes().Open("Toy Palette");
  const uint64 window = Palettes().GetNativeWindow(panel);
  const uint64 attach = NativeNextSibling(NativeFirstChild(window));
  ASSERT_NE(attach, 0u);

  // Another client (as the toolkit would) destroys the attach window.
  Display* other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);
  XDestroyWindow(other, attach);
  XSync(other, False);
  XCloseDisplay(other);

  PMRect client;
  EXPECT_FALSE(NativeClientRect(attach, client));
  EXPECT_EQ(NativeParent(attach), 0u);
  EXPECT_TRUE(host_.GetJournal().Contains("native", "X error"));
  // The host runs on: the palette still answers and closes.
  EXPECT_EQ(NativeNextSibling(NativeFirstChild(window)), 0u);
  EXPECT_TRUE(NativeClientRect(window, client));
  Palettes().Close(panel);
  EXPECT_FALSE(Palettes().IsOpen(panel));
}

TEST_F(NativePalettes, DialogWindowClosesThroughItsControllerWhichFindsItsView) {
  host_->GetUI().GetDialogs().GetScript().Script({{{kToyNameField, "Wire"}}, true});
  EXPECT_EQ(host_->GetUI().GetDialogs().RunModal("Toy Dialog"), 1);
  EXPECT_TRUE(host_.GetJournal().Contains("panel", "open dialog \"Toy Dialog\" with a native window"))
      << ::testing::PrintToString(host_.GetJournal().Lines());
  EXPECT_TRUE(host_.GetJournal().Contains("test", "closing, found 0x186217"));
}

TEST_F(NativePalettes, HeadlessHostOpensNoConnection) {
  host_->GetMainLoop().SetInteractive(false);
  const int32 panel = Palettes().Open("Toy Palette");
  EXPECT_EQ(Palettes().GetNativeWindow(panel), 0u);
  EXPECT_FALSE(Natives().IsOpen());
  EXPECT_TRUE(host_.GetJournal().Contains("test", "no native window"));
}

}  // namespace
}  // namespace paneltest
