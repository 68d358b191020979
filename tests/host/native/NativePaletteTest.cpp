// Palettes with real X11 windows (run under xvfb-run): the window tree the toolkit attaches to,
// client rectangles, and the error trap when a window goes away behind the host's back.

#include "../panels/PanelTestPlugIn.h"

#include "host/app/PathDialog.h"
#include "host/dialogs/DialogManager.h"
#include "host/journal/Journal.h"
#include "host/native/AlertWindow.h"
#include "host/native/NativeWindows.h"
#include "host/native/ProgressWindow.h"
#include "host/objects/InterfacePtr.h"
#include "host/panels/PaletteManager.h"
#include "host/runner/MainLoop.h"
#include "host/testing/TestHost.h"
#include "host/views/HostUI.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// After the test framework, whose names the X headers would shadow.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "XDriver.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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

// A palette's window is mapped where the placement puts it, before its panel is built (which may
// take seconds of server calls): never first at the screen's corner, over the main window's menus.
TEST_F(NativePalettes, PaletteWindowIsMappedWhereThePlacementPutsIt) {
  std::vector<std::string> asked;
  Palettes().SetPlacement([&](const std::string& name, int32 width, int32 height) {
    asked.push_back(name + " " + std::to_string(width) + "x" + std::to_string(height));
    return std::optional<std::pair<int32, int32>>(std::make_pair(123, 45));
  });
  int32 panel = Palettes().Open("Toy Palette");
  uint64 window = Palettes().GetNativeWindow(panel);
  ASSERT_NE(window, 0u);
  int32 x = -1, y = -1;
  ASSERT_TRUE(Natives().ScreenPosition(window, x, y));
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(123, 45));
  EXPECT_EQ(asked, (std::vector<std::string>{"Toy Palette 200x100"}));
  Palettes().Close(panel);

  // Without a placement, or one that answers nothing, the corner.
  Palettes().SetPlacement([](const std::string&, int32, int32) { return std::optional<std::pair<int32, int32>>(); });
  panel = Palettes().Open("Toy Palette");
  window = Palettes().GetNativeWindow(panel);
  ASSERT_TRUE(Natives().ScreenPosition(window, x, y));
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, 0));
  Palettes().Close(panel);
  Palettes().SetPlacement({});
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

// Another client as a window manager: it reads the window's protocols and sends the close request
// as window managers do (a WM_PROTOCOLS message, no event mask: to the window's creator).
class WindowManagerClient {
public:
  WindowManagerClient() : display_(XOpenDisplay(nullptr)) {}
  ~WindowManagerClient() {
    if (display_) XCloseDisplay(display_);
  }
  WindowManagerClient(const WindowManagerClient&) = delete;
  WindowManagerClient& operator=(const WindowManagerClient&) = delete;

  Display* Get() const { return display_; }
  bool TakesDeleteRequests(uint64 window) {
    Atom* protocols = nullptr;
    int count = 0;
    if (!XGetWMProtocols(display_, window, &protocols, &count)) return false;
    const Atom wanted = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    const bool found = std::find(protocols, protocols + count, wanted) != protocols + count;
    XFree(protocols);
    return found;
  }
  void SendClose(uint64 window) { xdriver::SendCloseRequest(display_, window); }

private:
  Display* display_;
};

// The window manager's close button on a palette closes it through the palette manager (the close
// observer hears of it); the palette's own events reach no other palette. Without the protocol on
// the window a window manager would end the host's connection instead.
TEST_F(NativePalettes, WindowManagersCloseRequestClosesThePalette) {
  WindowManagerClient manager;
  ASSERT_NE(manager.Get(), nullptr);
  std::vector<std::string> heard;
  Palettes().SetCloseObserver([&](const std::string& name) { heard.push_back(name); });
  const int32 panel = Palettes().Open("Toy Palette");
  const uint64 window = Palettes().GetNativeWindow(panel);
  ASSERT_NE(window, 0u);
  Natives().Sync();
  EXPECT_TRUE(manager.TakesDeleteRequests(window));
  // The toolkit's window inside it, as a plug-in attaches it, does not take the request's place.
  EXPECT_FALSE(manager.TakesDeleteRequests(NativeNextSibling(NativeFirstChild(window))));

  manager.SendClose(window);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (Palettes().IsOpen(panel) && std::chrono::steady_clock::now() < end) {
    Natives().Sync();
    if (Natives().DispatchEvents() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(Palettes().IsOpen(panel));
  EXPECT_EQ(heard, (std::vector<std::string>{"Toy Palette"}));
  EXPECT_TRUE(host_.GetJournal().Contains("panel", "close requested for panel \"Toy Palette\""));
  EXPECT_TRUE(host_.GetJournal().Contains("panel", "close panel \"Toy Palette\""));
  PMRect client;
  EXPECT_FALSE(NativeClientRect(window, client)) << "the window outlived its palette";
  Palettes().SetCloseObserver({});
}

// On a modal dialog's window the close request cancels the dialog (its controller resets and
// closes it), as the dialog's cancel would.
TEST_F(NativePalettes, WindowManagersCloseRequestCancelsTheModalDialog) {
  WindowManagerClient manager;
  ASSERT_NE(manager.Get(), nullptr);
  host_->GetMainLoop().SetTickMilliseconds(1);
  host_->GetUI().GetDialogs().SetModalRunner(std::make_unique<InteractiveModalRunner>());
  int32 result = -2;
  bool started = false, sent = false;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  SetPlatformPump([&](uint32) {
    // The first pump opens the dialog; the pumps of its modal loop send the request.
    if (!started) {
      started = true;
      result = host_->GetUI().GetDialogs().RunModal("Toy Dialog");
      host_->GetMainLoop().Stop(0);
      return;
    }
    const uint64 window = Palettes().GetNativeWindow(Palettes().FindOpen("Toy Dialog"));
    if (!sent && window != 0) {
      EXPECT_TRUE(manager.TakesDeleteRequests(window));
      manager.SendClose(window);
      sent = true;
    }
    // Never hangs: the dialog ends with OK when the request did not come through in time.
    if (std::chrono::steady_clock::now() > end) host_->GetUI().GetDialogs().EndModal(true);
  });
  host_->GetMainLoop().Run();
  SetPlatformPump({});
  EXPECT_TRUE(sent);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(host_.GetJournal().Contains("panel", "close requested for dialog \"Toy Dialog\""));
  EXPECT_TRUE(host_.GetJournal().Contains("dialog", "\"Toy Dialog\" cancel"));
  EXPECT_FALSE(Palettes().FindOpen("Toy Dialog"));
}

// The host's own dialogs take the window manager's close request too (a window without it is
// ended with its client's connection), and the request answers as the dialog's cancel does.
TEST_F(NativePalettes, HostDialogsTakeTheCloseRequestAsCancel) {
  WindowManagerClient manager;
  ASSERT_NE(manager.Get(), nullptr);
  ASSERT_TRUE(Natives().Available());
  // Dispatches the host's events until the condition holds (20 s at most).
  auto dispatchUntil = [&](const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < end) {
      Natives().Sync();
      if (Natives().DispatchEvents() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  };
  {
    SCOPED_TRACE("path dialog");
    std::optional<std::optional<std::string>> answer;
    PathDialog dialog(Natives(), 0, "Open", "The document to open:", "/tmp/", [&](std::optional<std::string> path) {
      answer = path;
    });
    ASSERT_NE(dialog.GetWindow(), 0u);
    Natives().Sync();
    EXPECT_TRUE(manager.TakesDeleteRequests(dialog.GetWindow()));
    manager.SendClose(dialog.GetWindow());
    ASSERT_TRUE(dispatchUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, std::nullopt) << "closed, not cancelled";
  }
  {
    SCOPED_TRACE("progress window");
    ProgressWindow progress(Natives(), true);
    ASSERT_TRUE(progress.Open(0, "Downloading"));
    EXPECT_TRUE(manager.TakesDeleteRequests(progress.GetWindow()));
    manager.SendClose(progress.GetWindow());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!progress.CancelPressed() && std::chrono::steady_clock::now() < end) {
      progress.Update("Downloading", "page 1", 0.5);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(progress.CancelPressed());
  }
  {
    SCOPED_TRACE("alert");
    AlertWindow alert(Natives(), "zelhost", "The layout was changed by another user.", {"OK", "Cancel"}, 1, 2);
    ASSERT_TRUE(alert.Open(0));
    Natives().Sync();
    EXPECT_TRUE(manager.TakesDeleteRequests(alert.GetWindow()));
  }
}

// The path dialog's field opens with its whole text selected: a typed path takes its place. The
// usual editing keys work on the text and the selection; what Return answers is the field's text.
TEST_F(NativePalettes, PathDialogFieldStartsSelectedAndTakesTheEditingKeys) {
  ASSERT_TRUE(Natives().Available());
  struct Key {
    uint32 keySym;
    uint32 modifiers;
    std::string text;
  };
  const auto type = [](const std::string& text) {
    std::vector<Key> keys;
    for (const char c : text) keys.push_back({static_cast<unsigned char>(c), 0, std::string(1, c)});
    return keys;
  };
  const Key home{0xff50, 0, {}}, end{0xff57, 0, {}}, left{0xff51, 0, {}}, shiftLeft{0xff51, kNativeShift, {}},
      shiftEnd{0xff57, kNativeShift, {}}, backSpace{0xff08, 0, "\b"}, del{0xffff, 0, {}}, selectAll{'a', kNativeControl, "\x01"};
  struct Case {
    const char* name;
    std::string initial;
    std::vector<Key> keys;
    std::string answer;
  };
  const auto join = [](std::initializer_list<std::vector<Key>> parts) {
    std::vector<Key> keys;
    for (const auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
    return keys;
  };
  const std::vector<Case> cases = {
      {"typing replaces the selected path", "/home/ed/", type("/tmp/Page 12.indd"), "/tmp/Page 12.indd"},
      {"End keeps the path and types after it", "/home/ed/", join({{end}, type("Alpha.indd")}), "/home/ed/Alpha.indd"},
      {"Ctrl+A selects what was typed", "/home/ed/", join({type("wrong"), {selectAll}, type("/b.indd")}), "/b.indd"},
      {"Home then Shift+End selects all", "/home/ed/", join({{end, home, shiftEnd}, type("/c")}), "/c"},
      {"Shift+Left selects characters BackSpace takes", "/home/ed/", {end, shiftLeft, shiftLeft, shiftLeft, shiftLeft, backSpace},
       "/home"},
      {"Left ends the selection at its start", "/home/ed/", join({{left}, type("X")}), "X/home/ed/"},
      {"Delete takes the character after the caret", "/home/ed/", {home, del}, "home/ed/"},
      {"BackSpace takes a whole character", "/tmp/caf\xC3\xA9", {end, backSpace}, "/tmp/caf"},
      {"control keys type nothing", "/x", join({{end, Key{'s', kNativeControl, "\x13"}}, type("y")}), "/xy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<std::optional<std::string>> answer;
    PathDialog dialog(Natives(), 0, "Open", "The document to open:", c.initial,
                      [&](std::optional<std::string> path) { answer = path; });
    ASSERT_NE(dialog.GetWindow(), 0u);
    EXPECT_EQ(dialog.GetSelectionAnchor(), 0u);
    EXPECT_EQ(dialog.GetCaret(), c.initial.size());
    NativeEvent event;
    event.kind = NativeEvent::Kind::kKeyDown;
    event.window = dialog.GetWindow();
    for (const Key& key : c.keys) {
      event.keySym = key.keySym;
      event.modifiers = key.modifiers;
      event.text = key.text;
      dialog.OnNativeEvent(event);
    }
    event.keySym = 0xff0d;
    event.modifiers = 0;
    event.text = "\r";
    dialog.OnNativeEvent(event);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, std::optional<std::string>(c.answer));
  }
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
