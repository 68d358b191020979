// The interactive zelhost with both plug-ins under a real X server without a window manager (run
// under xvfb-run): its main window and menu bar, menus chosen with real pointer input (XTest),
// palettes opened from the Window menu and restored by the next run, and closed by a window
// manager (evilwm, started for that test). Screenshots go to build/screenshots/.

#include "HostProcess.h"
#include "IdleCount.h"

#include "XTestDriver.h"

#include <gtest/gtest.h>

// After the test framework, whose names the X headers would shadow.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "native/XDriver.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace hs {
namespace {

using namespace std::chrono_literals;
using hosttest::HostProcess;

using xtest::Box;
using xtest::MenuDump;

// The journal's last lines, for failure messages.
std::string JournalTail(const HostProcess& host) {
  std::vector<std::string> lines;
  for (const std::string& line : host.Journal()) {
    if (line.find("nested pass") == std::string::npos && line.find("Engine idle") == std::string::npos &&
        line.find("X error") == std::string::npos && line.rfind("suppressed:", 0) != 0 && line.rfind("action:", 0) != 0) {
      lines.push_back(line);
    }
  }
  std::string tail;
  for (std::size_t i = lines.size() > 40 ? lines.size() - 40 : 0; i < lines.size(); ++i) tail += lines[i] + "\n";
  return tail + host.Stderr();
}

class MainWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) GTEST_SKIP() << "needs a display (run under xvfb-run -a)";
    x_ = std::make_unique<xtest::XTestDriver>();
    ASSERT_NE(x_->Get(), nullptr);
    ASSERT_TRUE(x_->Usable()) << "the X server has no XTest";
    display_ = x_->Get();
    profile_ = std::filesystem::temp_directory_path() / ("zelhost-app-test-" + std::to_string(getpid()));
    std::filesystem::remove_all(profile_);
    std::filesystem::create_directories(profile_);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(profile_, ignored);
  }

  // zelhost with both plug-ins and the given profile folder (shared between runs of one test).
  std::unique_ptr<HostProcess> Start() {
    dump_ = profile_ / "menus.txt";
    std::filesystem::remove(dump_);
    return std::make_unique<HostProcess>(
        std::vector<std::string>{"--plugin", ZEL_MODEL_PLUGIN, "--plugin", ZEL_UI_PLUGIN, "--profile", profile_.string()},
        std::vector<std::pair<std::string, std::string>>{{"ZELHOST_MENU_DUMP", dump_.string()}});
  }

  // The next complete dump for which the condition holds.
  MenuDump WaitForDump(const std::function<bool(const MenuDump&)>& condition) {
    return xtest::MenuDriver(*x_, dump_).WaitForDump(condition, 20s);
  }
  void Click(int x, int y) { x_->Click(x, y); }
  // The key, with the modifier held (0: none).
  void Key(KeySym modifier, KeySym key) { x_->Key(modifier, key); }
  // Opens the menu by a click on its title, then clicks the entry; the dump of the open menu is
  // the one returned.
  MenuDump ChooseByPointer(const std::string& title, const std::string& path) {
    return xtest::MenuDriver(*x_, dump_).ChooseByPointer(title, path, 20s);
  }
  std::vector<Window> MappedTopLevels() { return x_->MappedTopLevels(); }
  std::string NameOf(Window window) { return x_->NameOf(window); }
  // The mapped top-level window of that name; 0 when none shows within the time.
  Window WaitForWindow(const std::string& name, std::chrono::milliseconds limit = 20s) {
    return x_->WaitForWindow(name, limit);
  }
  Box BoundsOf(Window window) { return x_->BoundsOf(window); }
  // Writes the window's picture once something other than one colour shows (the toolkit paints
  // after the window maps), or at the deadline; whether something did show.
  bool Screenshot(Window window, const std::string& name) {
    const bool shown = x_->WaitPainted(window, 2, 5s);
    const std::filesystem::path file = std::filesystem::path(ZEL_BINARY_DIR) / "screenshots" / name;
    EXPECT_TRUE(x_->WritePng(window, file)) << file;
    return shown;
  }

  // Chooses Window > name with the pointer and waits until the palette is open and placed (the
  // count-th palette remembered); its mapped window, or 0. Without a server session a palette may
  // first show the plug-in's error in a dialog (the DAM palette does): its picture is kept and its
  // button answers it.
  Window OpenPalette(const HostProcess& host, const std::string& name, std::size_t count) {
    const std::vector<Window> before = MappedTopLevels();
    ChooseByPointer("Window", "Window > " + name);
    if (!host.WaitFor("menu: chose Window > " + name, 20s)) return 0;
    const std::string opened = "panel: open panel \"" + name + "\" with a native window";
    Window error = 0;
    ::WaitUntil(
        [&] {
          if (host.WaitFor(opened, 0ms)) return true;
          for (Window window : MappedTopLevels()) {
            if (std::find(before.begin(), before.end(), window) == before.end() && NameOf(window) != name) error = window;
          }
          return error != 0;
        },
        20s);
    if (error && !host.WaitFor(opened, 0ms)) {
      std::string file = "palette-" + name + "-error.png";
      std::replace(file.begin(), file.end(), ' ', '-');
      Screenshot(error, file);
      x_->Focus(error);
      Key(0, XK_Return);
      // The toolkit's alert has its one button centred at the bottom.
      if (!host.WaitFor(opened, 2000ms)) {
        const Box box = BoundsOf(error);
        Click(box.CentreX(), box.y + box.height - 24);
      }
    }
    if (!host.WaitFor(opened, 20s) || !host.WaitFor("palettes: remembered " + std::to_string(count), 20s)) return 0;
    return WaitForWindow(name);
  }

  std::unique_ptr<xtest::XTestDriver> x_;
  Display* display_ = nullptr;
  std::filesystem::path profile_;
  std::filesystem::path dump_;
};

// The host's menus and the plug-ins' entries, with the states the action component gives without
// a document: the dump agrees with the states the host journaled for the component's answers.
TEST_F(MainWindowTest, MainWindowShowsTheHostMenusAndThePlugInEntries) {
  auto host = Start();
  ASSERT_TRUE(host->WaitFor("app: main window mapped", 30s)) << host->Stderr();
  const Window main = WaitForWindow("Zel Host");
  ASSERT_NE(main, 0u) << "no mapped main window titled \"Zel Host\"";
  const MenuDump dump = WaitForDump([](const MenuDump&) { return true; });
  ASSERT_TRUE(dump.complete);

  const std::vector<std::string> titles(dump.titles.begin(), dump.titles.begin() + std::min<std::size_t>(4, dump.titles.size()));
  EXPECT_EQ(titles, (std::vector<std::string>{"File", "Edit", "View", "Window"}));
  struct Expected {
    std::string path;
    bool enabled;
    bool checked;
    std::string shortcut;
  };
  const Expected expected[] = {
      {"File > Open...", true, false, "Ctrl+O"},
      {"File > Close", false, false, "Ctrl+W"},
      {"File > Save", false, false, "Ctrl+S"},
      {"File > Save As...", false, false, "Ctrl+Shift+S"},
      {"File > Quit", true, false, "Ctrl+Q"},
      {"Edit > Undo", false, false, "Ctrl+Z"},
      {"Edit > Redo", false, false, "Ctrl+Shift+Z"},
      {"View > Zoom In", false, false, "Ctrl+="},
      // Without a document and without a session: the check-in waits for a checked-out document,
      // the presets for the privilege, the local login is offered.
      {"Zel Document > Check In Layout", false, false, ""},
      {"Zel > Local Login...", true, false, ""},
      {"Zel > Local Logout", false, false, ""},
      {"Zel > PDF Presets...", false, false, ""},
      {"Zel > About Zel...", true, false, ""},
      {"View > Show Annotation Layer", true, true, ""},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.path);
    auto found = dump.entries.find(e.path);
    ASSERT_NE(found, dump.entries.end());
    EXPECT_EQ(found->second.enabled, e.enabled);
    EXPECT_EQ(found->second.checked, e.checked);
    EXPECT_EQ(found->second.shortcut, e.shortcut);
  }
  // Every palette of the UI plug-in has its Window entry, none open yet.
  int palettes = 0;
  for (const auto& [path, entry] : dump.entries) {
    if (path.rfind("Window > ", 0) != 0) continue;
    ++palettes;
    EXPECT_FALSE(entry.checked) << path;
  }
  EXPECT_GE(palettes, 5);

  // Each plug-in entry shows the state the component answered last (journaled by the host).
  std::map<std::string, std::string> journaled;
  for (const std::string& line : host->Journal()) {
    const std::string prefix = "action: state 0x";
    if (line.rfind(prefix, 0) != 0) continue;
    const std::size_t equals = line.find(" = ");
    journaled[line.substr(prefix.size() - 2, equals - prefix.size() + 2)] = line.substr(equals + 3, 1);
  }
  EXPECT_EQ(journaled["0x18620C"], "0") << "Check In Layout";
  EXPECT_EQ(journaled["0x186247"], "1") << "Local Login...";
  EXPECT_EQ(journaled["0x186246"], "0") << "PDF Presets...";

  // The main window's close button quits as File > Quit does.
  xdriver::SendCloseRequest(display_, main);
  EXPECT_EQ(host->WaitExit(20s), 0) << host->Stderr();
}

// A menu entry chosen with the pointer reaches the plug-in: "Local Login..." shows the login dialog
// as a window. A screenshot of the open menu is written first.
TEST_F(MainWindowTest, EntryChosenWithThePointerRunsThePlugInAction) {
  auto host = Start();
  ASSERT_TRUE(host->WaitFor("app: main window mapped", 30s)) << host->Stderr();
  MenuDump dump = WaitForDump([](const MenuDump& d) { return d.bar.count("Zel") > 0; });
  ASSERT_TRUE(dump.bar.count("Zel"));
  Click(dump.bar["Zel"].CentreX(), dump.bar["Zel"].CentreY());
  dump = WaitForDump([](const MenuDump& d) { return d.rows.count("Zel > Local Login...") > 0; });
  ASSERT_TRUE(dump.rows.count("Zel > Local Login...")) << "the Zel menu did not open";
  ASSERT_TRUE(host->WaitFor("menu: open Zel"));
  Screenshot(0, "main-window-zel-menu.png");

  const std::vector<Window> before = MappedTopLevels();
  const Box row = dump.rows["Zel > Local Login..."];
  Click(row.x + 30, row.CentreY());
  ASSERT_TRUE(host->WaitFor("menu: chose Zel > Local Login...", 20s)) << host->Stderr();
  EXPECT_TRUE(host->WaitFor("action: perform 0x186247 without a front document"));
  Window dialog = 0;
  ASSERT_TRUE(::WaitUntil(
      [&] {
        for (Window window : MappedTopLevels()) {
          // The login dialog (its title may not be set: the toolkit's title atoms fail without a
          // window manager).
          if (std::find(before.begin(), before.end(), window) == before.end()) dialog = window;
        }
        return dialog != 0;
      },
      20s))
      << "no login window mapped; mapped: " << [&] {
           std::string names;
           for (Window window : MappedTopLevels()) names += "\"" + NameOf(window) + "\" ";
           return names;
         }() << "\n" << JournalTail(*host);
  Screenshot(dialog, "login-dialog-from-menu.png");
}

// Window ▸ each palette of the UI plug-in opens it in a mapped window beside the main window,
// below the menu bar, and its entry is checked; each palette's picture is written.
TEST_F(MainWindowTest, EveryPaletteOpensFromTheWindowMenu) {
  auto host = Start();
  ASSERT_TRUE(host->WaitFor("app: main window mapped", 30s)) << host->Stderr();
  const MenuDump first = WaitForDump([](const MenuDump& d) { return d.bar.count("Window") > 0; });
  std::vector<std::string> palettes;
  for (const std::string& path : first.order) {
    if (path.rfind("Window > ", 0) == 0) palettes.push_back(path.substr(9));
  }
  ASSERT_GE(palettes.size(), 5u);
  for (std::size_t i = 0; i < palettes.size(); ++i) {
    SCOPED_TRACE(palettes[i]);
    const Window palette = OpenPalette(*host, palettes[i], i + 1);
    ASSERT_NE(palette, 0u) << JournalTail(*host);
    EXPECT_GE(BoundsOf(palette).y, first.bar.at("Window").height) << "the palette covers the menu bar";
    std::string file = "palette-" + palettes[i] + ".png";
    std::replace(file.begin(), file.end(), ' ', '-');
    // Also a palette that needs a server session shows something without one, never a blank window.
    EXPECT_TRUE(Screenshot(palette, file)) << "the palette shows nothing";
  }
  const MenuDump checked = WaitForDump([&](const MenuDump& d) { return d.entries.count("Window > " + palettes[0]) > 0; });
  for (const std::string& name : palettes) EXPECT_TRUE(checked.entries.at("Window > " + name).checked) << name;
}

// With every palette of the UI plug-in open, an idle host sleeps as one without them does and keeps
// its journal quiet: the toolkit's windows wake the host only for the toolkit's own work.
TEST_F(MainWindowTest, IdleWithEveryPaletteOpenSleeps) {
  auto host = Start();
  ASSERT_TRUE(host->WaitFor("app: main window mapped", kEventDeadline)) << host->Stderr();
  const MenuDump first = WaitForDump([](const MenuDump& d) { return d.bar.count("Window") > 0; });
  std::vector<std::string> palettes;
  for (const std::string& path : first.order) {
    if (path.rfind("Window > ", 0) == 0) palettes.push_back(path.substr(9));
  }
  ASSERT_GE(palettes.size(), 5u);
  for (std::size_t i = 0; i < palettes.size(); ++i) {
    SCOPED_TRACE(palettes[i]);
    ASSERT_NE(OpenPalette(*host, palettes[i], i + 1), 0u) << JournalTail(*host);
  }
  // Settled: the palettes' first paints and the start-up's idle work are done.
  ASSERT_TRUE(host->WaitFor("idle: ran \"Engine idle task\" -> next cycle", kEventDeadline)) << JournalTail(*host);
  x_->MoveTo(0, 0);
  ASSERT_TRUE(host->WaitForQuietJournal(1500ms, kEventDeadline)) << JournalTail(*host);
  const hosttest::IdleCount idle = hosttest::CountWhileIdleUndisturbed(*host, 20s);
  std::cout << "idle with " << palettes.size() << " palettes open: " << idle << "\n";
  hosttest::ExpectIdle(idle);
  if (HasFailure()) std::cout << JournalTail(*host);
}

// Palettes opened one after another for the first time, while the screen has room, cover neither the
// menu bar nor each other (they used to cascade over one another, 28 pixels apart).
TEST_F(MainWindowTest, PalettesOpenClearOfTheMenuBarAndOfEachOther) {
  auto host = Start();
  ASSERT_TRUE(host->WaitFor("app: main window mapped", 30s)) << host->Stderr();
  const MenuDump first = WaitForDump([](const MenuDump& d) { return d.bar.count("Window") > 0; });
  const Box bar = first.bar.at("Window");
  const Window main = WaitForWindow("Zel Host");
  ASSERT_NE(main, 0u);
  const Box mainBox = BoundsOf(main);
  const Box menuBar{mainBox.x, mainBox.y, mainBox.width, bar.y + bar.height - mainBox.y};
  const auto overlap = [](const Box& a, const Box& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  };
  const std::vector<std::string> names = {"Annotations", "Template Box"};
  std::vector<Box> placed;
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    const Window palette = OpenPalette(*host, names[i], i + 1);
    ASSERT_NE(palette, 0u) << JournalTail(*host);
    const Box box = BoundsOf(palette);
    EXPECT_FALSE(overlap(box, menuBar)) << "over the menu bar at " << box.x << "," << box.y;
    for (const Box& other : placed)
      EXPECT_FALSE(overlap(box, other)) << "over another palette: " << box.x << "," << box.y << " and " << other.x << ","
                                        << other.y;
    placed.push_back(box);
  }
  Screenshot(0, "palettes-placed-apart.png");
}

// Without a server session the asset palette opens as it is when logged out: no error dialog comes
// first (its layout is not fetched from a server that is not there), and Ctrl+Q then ends the host.
TEST_F(MainWindowTest, AssetPaletteOpensWithoutAServerSessionWithoutAnErrorAndQuitEnds) {
  auto host = Start();
  ASSERT_TRUE(host->WaitFor("app: main window mapped", 30s)) << host->Stderr();
  const std::vector<Window> before = MappedTopLevels();
  ChooseByPointer("Window", "Window > DAM");
  ASSERT_TRUE(host->WaitFor("menu: chose Window > DAM", 20s)) << JournalTail(*host);
  EXPECT_TRUE(host->WaitFor("panel: open panel \"DAM\" with a native window", 20s)) << JournalTail(*host);
  const Window palette = WaitForWindow("DAM");
  ASSERT_NE(palette, 0u) << JournalTail(*host);
  Screenshot(palette, "palette-DAM-without-session.png");
  // Nothing but the palette itself has been mapped since the menu was chosen.
  std::vector<std::string> others;
  for (Window window : MappedTopLevels()) {
    if (window != palette && std::find(before.begin(), before.end(), window) == before.end()) others.push_back(NameOf(window));
  }
  EXPECT_TRUE(others.empty()) << "another window opened with the palette: \"" << (others.empty() ? "" : others[0]) << "\"";
  for (const std::string& line : host->Journal()) EXPECT_EQ(line.find("Zel Error"), std::string::npos) << line;

  const Window main = WaitForWindow("Zel Host");
  ASSERT_NE(main, 0u);
  XRaiseWindow(display_, main);
  XSetInputFocus(display_, main, RevertToParent, CurrentTime);
  XSync(display_, False);
  Key(XK_Control_L, XK_q);
  EXPECT_EQ(host->WaitExit(20s), 0) << JournalTail(*host);
  EXPECT_TRUE(host->WaitFor("menu: chose File > Quit", 0ms));
}

// The open palettes and their places are remembered: Ctrl+Q quits, and the next run opens the
// same palettes where they were, also one the user moved. (Palettes that need a server session
// are left out: without one they first show an error.)
TEST_F(MainWindowTest, OpenPalettesComeBackNextRun) {
  const std::vector<std::string> palettes = {"Annotations", "Content", "Template Box"};
  std::map<std::string, Box> bounds;
  {
    auto host = Start();
    ASSERT_TRUE(host->WaitFor("app: main window mapped", 30s)) << host->Stderr();
    for (std::size_t i = 0; i < palettes.size(); ++i) {
      SCOPED_TRACE(palettes[i]);
      const Window palette = OpenPalette(*host, palettes[i], i + 1);
      ASSERT_NE(palette, 0u) << JournalTail(*host);
      bounds[palettes[i]] = BoundsOf(palette);
    }
    // A palette moved by the user is remembered where it is.
    const Window moved = WaitForWindow(palettes[0]);
    XMoveWindow(display_, moved, 40, 300);
    XSync(display_, False);
    bounds[palettes[0]].x = 40;
    bounds[palettes[0]].y = 300;

    const Window main = WaitForWindow("Zel Host");
    ASSERT_NE(main, 0u);
    XRaiseWindow(display_, main);
    XSetInputFocus(display_, main, RevertToParent, CurrentTime);
    XSync(display_, False);
    Key(XK_Control_L, XK_q);
    EXPECT_EQ(host->WaitExit(20s), 0) << JournalTail(*host);
    EXPECT_TRUE(host->WaitFor("menu: chose File > Quit", 0ms));
    EXPECT_TRUE(host->WaitFor("palettes: remembered " + std::to_string(palettes.size()), 0ms));
  }
  auto again = Start();
  ASSERT_TRUE(again->WaitFor("app: main window mapped", 30s)) << again->Stderr();
  for (const auto& [name, box] : bounds) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(again->WaitFor("palettes: restored " + name));
    const Window palette = WaitForWindow(name);
    ASSERT_NE(palette, 0u);
    const Box restored = BoundsOf(palette);
    EXPECT_EQ(restored.x, box.x);
    EXPECT_EQ(restored.y, box.y);
    EXPECT_EQ(restored.width, box.width);
    EXPECT_EQ(restored.height, box.height);
  }
  const MenuDump dump = WaitForDump([](const MenuDump&) { return true; });
  for (const auto& [name, box] : bounds) EXPECT_TRUE(dump.entries.at("Window > " + name).checked) << name;
}


// The plug-ins' view settings are kept between runs: View > Show Annotation Layer (on at first, and
// offered without a server session) chosen in one run shows unchecked in the next.
TEST_F(MainWindowTest, ViewSettingsComeBackNextRun) {
  const std::string layer = "View > Show Annotation Layer";
  const auto listed = [&](const MenuDump& d) { return d.entries.count(layer) > 0; };
  {
    auto host = Start();
    ASSERT_TRUE(host->WaitFor("app: main window mapped", 30s)) << host->Stderr();
    const MenuDump first = WaitForDump(listed);
    ASSERT_TRUE(listed(first));
    ASSERT_TRUE(first.entries.at(layer).checked);
    ChooseByPointer("View", layer);
    ASSERT_TRUE(host->WaitFor("menu: chose " + layer, 20s)) << JournalTail(*host);
    const MenuDump chosen = WaitForDump([&](const MenuDump& d) { return listed(d) && !d.entries.at(layer).checked; });
    ASSERT_TRUE(listed(chosen) && !chosen.entries.at(layer).checked) << JournalTail(*host);
    const Window main = WaitForWindow("Zel Host");
    ASSERT_NE(main, 0u);
    xdriver::SendCloseRequest(display_, main);
    EXPECT_EQ(host->WaitExit(20s), 0) << JournalTail(*host);
    EXPECT_TRUE(host->WaitFor("defaults: remembered 1", 0ms)) << JournalTail(*host);
  }
  auto again = Start();
  ASSERT_TRUE(again->WaitFor("app: main window mapped", 30s)) << again->Stderr();
  EXPECT_TRUE(again->WaitFor("defaults: restored 1", 0ms)) << JournalTail(*again);
  const MenuDump dump = WaitForDump(listed);
  ASSERT_TRUE(listed(dump));
  EXPECT_FALSE(dump.entries.at(layer).checked);
}

// The window manager's close request on a palette closes it as Window > palette does: the palette
// goes, the host keeps running, the Window entry is no longer checked and the palettes remembered
// at quit leave it out. Once as the request a window manager sends (a WM_PROTOCOLS message to the
// palette's window), once with a real window manager's delete key (evilwm: Ctrl+Alt+Escape on the
// window under the pointer), which ends the whole X connection of a window without the protocol.
TEST_F(MainWindowTest, PaletteClosedByTheWindowManagerClosesAsTheWindowMenuDoes) {
  // The palette closed is the one opened last: on top, where the pointer finds it.
  const std::string kept = "Annotations", closed = "Content";
  for (const bool withManager : {false, true}) {
    SCOPED_TRACE(withManager ? "evilwm's delete key" : "close request sent to the palette");
    std::filesystem::remove_all(profile_ / ".zelhost");
    xdriver::Driver person;
    ASSERT_NE(person.Get(), nullptr);
    auto host = Start();
    ASSERT_TRUE(host->WaitFor("app: main window mapped", 30s)) << host->Stderr();
    std::map<std::string, Window> windows;
    int count = 0;
    for (const std::string& name : {kept, closed}) {
      ChooseByPointer("Window", "Window > " + name);
      ASSERT_TRUE(host->WaitFor("panel: open panel \"" + name + "\" with a native window", 20s)) << JournalTail(*host);
      ASSERT_TRUE(host->WaitFor("palettes: remembered " + std::to_string(++count), 20s)) << JournalTail(*host);
      // Under a window manager the palette is the client window inside its frame.
      windows[name] = person.WaitForTitled(name, 20s);
      ASSERT_NE(windows[name], 0u) << name << "\n" << person.Describe();
    }
    const Window palette = windows[closed];
    // The window manager starts now and takes the windows on the screen: started first, it would
    // move the main window after the host wrote where its menus are.
    std::unique_ptr<xdriver::WindowManager> manager;
    if (withManager) {
      manager = std::make_unique<xdriver::WindowManager>();
      if (!manager->Running()) {
        std::cout << "no window manager (evilwm, installed by scripts/setup.sh): only the sent request\n";
        break;
      }
      ASSERT_TRUE(::WaitUntil([&] { return person.Parent(palette) != DefaultRootWindow(person.Get()); }, 20s))
          << "the window manager did not frame the palette";
    }
    if (withManager) {
      // evilwm acts on the window the pointer is in (it gives it the focus).
      const Box box = BoundsOf(palette);
      x_->MoveTo(box.CentreX(), box.CentreY(), 4);
      Window focus = 0;
      ASSERT_TRUE(::WaitUntil(
          [&] {
            int revert = 0;
            XGetInputFocus(display_, &focus, &revert);
            for (Window at = focus; at != 0 && at != DefaultRootWindow(display_); at = person.Parent(at)) {
              if (at == palette) return true;
            }
            return false;
          },
          20s))
          << "the window manager did not focus the palette; focus " << focus << ", palette " << palette << "\n"
          << person.Describe();
      const KeyCode control = XKeysymToKeycode(display_, XK_Control_L), alt = XKeysymToKeycode(display_, XK_Alt_L),
                    escape = XKeysymToKeycode(display_, XK_Escape);
      XTestFakeKeyEvent(display_, control, True, CurrentTime);
      XTestFakeKeyEvent(display_, alt, True, CurrentTime);
      XTestFakeKeyEvent(display_, escape, True, CurrentTime);
      XTestFakeKeyEvent(display_, escape, False, CurrentTime);
      XTestFakeKeyEvent(display_, alt, False, CurrentTime);
      XTestFakeKeyEvent(display_, control, False, CurrentTime);
      XSync(display_, False);
    } else {
      x_->Close(palette);
    }
    ASSERT_TRUE(host->WaitFor("panel: close requested for panel \"" + closed + "\"", 20s)) << JournalTail(*host);
    EXPECT_TRUE(host->WaitFor("panel: close panel \"" + closed + "\"", 20s)) << JournalTail(*host);
    // Remembered again with the one palette left, as after Window > palette.
    EXPECT_TRUE(::WaitUntil(
        [&] {
          const std::vector<std::string> journal = host->Journal();
          const std::string requested = "panel: close requested for panel \"" + closed + "\"";
          auto request = std::find(journal.begin(), journal.end(), requested);
          return std::find(request, journal.end(), "palettes: remembered 1") != journal.end();
        },
        20s))
        << JournalTail(*host);
    EXPECT_TRUE(::WaitUntil([&] { return !person.Viewable(palette); }, 20s)) << "the palette still shows";
    const MenuDump dump = WaitForDump([&](const MenuDump& d) {
      auto entry = d.entries.find("Window > " + closed);
      return entry != d.entries.end() && !entry->second.checked;
    });
    ASSERT_TRUE(dump.entries.count("Window > " + closed)) << JournalTail(*host);
    EXPECT_FALSE(dump.entries.at("Window > " + closed).checked);
    EXPECT_TRUE(dump.entries.at("Window > " + kept).checked);
    EXPECT_TRUE(person.Viewable(windows[kept])) << "the other palette went too";
    if (withManager) Screenshot(0, "palette-closed-by-window-manager.png");

    // The host lives on: Ctrl+Q in its main window quits normally, remembering the one palette.
    EXPECT_FALSE(host->WaitExit(0ms).has_value()) << "zelhost ended\n" << JournalTail(*host);
    const Window main = person.WaitForTitled("Zel Host", 20s);
    ASSERT_NE(main, 0u);
    x_->Focus(main);
    Key(XK_Control_L, XK_q);
    EXPECT_EQ(host->WaitExit(20s), 0) << JournalTail(*host);
    std::set<std::string> remembered;
    std::ifstream file(profile_ / ".zelhost" / "palettes");
    for (std::string line; std::getline(file, line);) remembered.insert(line.substr(0, line.find('\t')));
    EXPECT_EQ(remembered, (std::set<std::string>{kept}));
  }
}

}  // namespace
}  // namespace hs
