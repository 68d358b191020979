#pragma once
// A person at the X server for the tests that drive interactive zelhost through its screen: a
// connection of its own that moves the real pointer and presses real keys (XTest), finds the host's
// top-level windows, reads the host's menu dump (ZELHOST_MENU_DUMP) to know where menus and their
// rows are, chooses menu entries with the pointer and writes pictures of windows as PNG files.
//
// The X headers stay in the source file (they define plain-word macros that clash with the test
// framework's names): windows and key symbols are plain numbers here; tests take the XK_ names from
// <X11/keysym.h>, which defines only those.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct _XDisplay;

namespace xtest {

using XWindow = unsigned long;
using XKeySym = unsigned long;

struct Box {
  int x = 0, y = 0, width = 0, height = 0;
  int CentreX() const { return x + width / 2; }
  int CentreY() const { return y + height / 2; }
};

struct MenuEntry {
  std::string text;
  bool enabled = false;
  bool checked = false;
  std::string shortcut;
};

// The host's menu dump, as the host last wrote it: the bar's titles and places, every entry's
// state by its path ("Window > Content"), and the rows of the menu open now (none when closed).
struct MenuDump {
  std::vector<std::string> titles;
  std::map<std::string, Box> bar;
  std::map<std::string, MenuEntry> entries;
  std::vector<std::string> order;
  std::map<std::string, Box> rows;
  bool complete = false;

  static MenuDump Read(const std::filesystem::path& file);
};

class XTestDriver {
public:
  // Connects to $DISPLAY (a busy Xvfb may refuse a connection for a moment: it tries for 10 s).
  XTestDriver();
  ~XTestDriver();
  XTestDriver(const XTestDriver&) = delete;
  XTestDriver& operator=(const XTestDriver&) = delete;

  _XDisplay* Get() const { return display_; }
  // Whether the connection is open and the server has the XTest extension.
  bool Usable() const;

  // The pointer to the point of the screen, and a click of the button there.
  void Click(int x, int y, unsigned button = 1);
  void DoubleClick(int x, int y);
  // The parts of a drag: the button pressed at the point, the pointer moved in steps to another
  // (the button held), the button released where the pointer is.
  void Press(int x, int y, unsigned button = 1);
  void MoveTo(int x, int y, int steps = 1);
  void Release(unsigned button = 1);
  // The key, with the modifier held (0: none), as the keyboard sends it to the focus.
  void Key(XKeySym modifier, XKeySym key);
  // Types the text (ASCII letters, digits, punctuation) key by key.
  void Type(const std::string& text);
  // Gives the window the input focus (and raises it): the keys that follow go there.
  void Focus(XWindow window);
  // The window manager's close request (the close box).
  void Close(XWindow window);

  std::vector<XWindow> MappedTopLevels();
  // The window's title: _NET_WM_NAME (UTF-8), else WM_NAME (Latin-1 or UTF-8 text).
  std::string NameOf(XWindow window);
  // The mapped top-level window of that name; 0 when none shows within the time.
  XWindow WaitForWindow(const std::string& name, std::chrono::milliseconds limit);
  // Which new windows a wait takes: any, or only those a window manager would frame (dialogs), so
  // that a pop-up menu, a list or a tooltip (override-redirect windows) is passed over.
  enum class NewWindow { kAny, kFramed };
  // A mapped top-level window of that kind that is not one of `before`; 0 when none shows within
  // the time.
  XWindow WaitForNewWindow(const std::vector<XWindow>& before, std::chrono::milliseconds limit,
                           NewWindow kind = NewWindow::kAny);
  // Whether the window is still mapped (false once it is gone).
  bool Viewable(XWindow window);
  Box BoundsOf(XWindow window);
  // The "title" list of mapped top-level windows, for failure messages.
  std::string DescribeTopLevels();

  // Maps a plain window of the test's own over the box of the screen and takes it away again once
  // the server shows it: what lies beneath is exposed and must be drawn again whole by its owner.
  void Cover(const Box& box);

  // The window's pixels (0x00RRGGBB; 0: the whole screen); false when it is gone.
  bool Capture(XWindow window, std::vector<std::uint32_t>& pixels, int& width, int& height);
  // Waits until the window shows more than `colours` colours (the toolkit paints after mapping,
  // anti-aliased text has many shades); whether it did within the time.
  bool WaitPainted(XWindow window, std::size_t colours, std::chrono::milliseconds limit);
  // Writes the window's picture (0: the whole screen) as a PNG file; false when it could not.
  bool WritePng(XWindow window, const std::filesystem::path& file);

private:
  _XDisplay* display_ = nullptr;
};

// The host's menus through its menu dump and the pointer.
class MenuDriver {
public:
  MenuDriver(XTestDriver& x, std::filesystem::path dump) : x_(x), dump_(std::move(dump)) {}

  // The next complete dump for which the condition holds (the last one read at the deadline).
  MenuDump WaitForDump(const std::function<bool(const MenuDump&)>& condition,
                       std::chrono::milliseconds limit = std::chrono::seconds(30));
  // Opens the menu by a click on its title, then clicks the entry; the dump of the open menu (it
  // lacks the row when the menu or the entry did not show).
  MenuDump ChooseByPointer(const std::string& title, const std::string& path,
                           std::chrono::milliseconds limit = std::chrono::seconds(30));
  const std::filesystem::path& File() const { return dump_; }

private:
  XTestDriver& x_;
  std::filesystem::path dump_;
};

}  // namespace xtest
