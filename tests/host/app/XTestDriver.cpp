/*
 * Drives X programs as a user at the display would: it fakes pointer and key input through XTest,
 * finds top-level windows by name or by novelty, and reads their pixels back. The input methods
 * share one connection and end in XSync, so the server has handled the input when they return, but
 * the program receiving it may not have reacted yet. Whatever depends on that reaction therefore
 * waits on a condition with a time limit. MenuDump parses a tab-separated description of a menu,
 * and MenuDriver joins the two halves: it waits until the description shows the wanted state, then
 * clicks the box given there. Usable() should be checked first, since the other methods take the
 * connection as open.
 */
#include "XTestDriver.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <Magick++.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <system_error>
#include <thread>

#include "WaitUntil.h"
#include "host/native/XDriver.h"

namespace xtest {

// A file that cannot be opened yields no lines, so the result is an empty dump that nothing has
// marked complete.
MenuDump MenuDump::Read(const std::filesystem::path& file) {
  MenuDump dump;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> f;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, '\t');) f.push_back(field);
    // An empty line splits into no fields at all, and f[0] below needs one.
    if (f.empty()) continue;
    if (f[0] == "end") dump.complete = true;
    // The fields are the kind, the key, then x, y, width and height: "bar", "File", 0, 0, 40, 20
    // puts the title File in a box 40 wide at the origin. Lines with another number of fields are
    // passed over.
    if ((f[0] == "bar" || f[0] == "row") && f.size() == 6) {
      const Box box{std::stoi(f[2]), std::stoi(f[3]), std::stoi(f[4]), std::stoi(f[5])};
      if (f[0] == "bar") {
        // The list keeps the order of the file; the map serves lookup by title.
        dump.titles.push_back(f[1]);
        dump.bar[f[1]] = box;
      } else {
        dump.rows[f[1]] = box;
      }
    }
    // std::getline gives no field for an empty text after the last tab, so a line whose sixth
    // field is empty arrives with five. The sixth is therefore optional and defaults to an empty
    // string.
    if (f[0] == "entry" && f.size() >= 5) {
      dump.entries[f[1]] = {f[2], f[3] == "1", f[4] == "1", f.size() > 5 ? f[5] : std::string()};
      dump.order.push_back(f[1]);
    }
  }
  return dump;
}

// The handler is set for the whole process, so it covers every Xlib connection in it, and a failed
// call shows only in its return value. If no connection comes within ten seconds, display_ stays
// null and Usable() says so.
XTestDriver::XTestDriver() {
  // A window may go while the driver looks at it (a dialog closing): Xlib's default handler would
  // end the test's process there, before it can report or stop what it started.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  // Xvfb refuses connections for a moment while it resets after its last client left.
  WaitUntil([&] { return (display_ = XOpenDisplay(nullptr)) != nullptr; }, std::chrono::seconds(10));
}

XTestDriver::~XTestDriver() {
  if (display_) XCloseDisplay(display_);
}

bool XTestDriver::Usable() const {
  int event = 0, error = 0, major = 0, minor = 0;
  return display_ && XTestQueryExtension(display_, &event, &error, &major, &minor);
}

// Coordinates are those of the root window, and -1 stands for the screen the pointer is on. The
// first sync has the pointer in place before the button events are sent.
void XTestDriver::Click(int x, int y, unsigned button) {
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  XSync(display_, False);
  XTestFakeButtonEvent(display_, button, True, CurrentTime);
  XTestFakeButtonEvent(display_, button, False, CurrentTime);
  XSync(display_, False);
}

// Leaves the button down. A drag is Press, MoveTo, then Release with the same button.
void XTestDriver::Press(int x, int y, unsigned button) {
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(display_, button, True, CurrentTime);
  XSync(display_, False);
}

// Moves in a straight line from where the pointer is, with a sync for each step so that the moves
// reach the server one by one.
void XTestDriver::MoveTo(int x, int y, int steps) {
  Window root = 0, child = 0;
  int fromX = x, fromY = y, windowX = 0, windowY = 0;
  unsigned mask = 0;
  XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &fromX, &fromY, &windowX, &windowY, &mask);
  // Also keeps the division below from dividing by zero; a single step jumps straight to the
  // target.
  steps = std::max(steps, 1);
  for (int step = 1; step <= steps; ++step) {
    // Multiplying before dividing keeps the integer steps even and makes the last one land
    // exactly: from 100 to 200 in 4 steps gives 125, 150, 175, 200.
    XTestFakeMotionEvent(display_, -1, fromX + (x - fromX) * step / steps, fromY + (y - fromY) * step / steps, CurrentTime);
    XSync(display_, False);
  }
}

void XTestDriver::Release(unsigned button) {
  XTestFakeButtonEvent(display_, button, False, CurrentTime);
  XSync(display_, False);
}

// Both clicks go out with a single sync at the end. They stay close together in time, as toolkits
// accept a double click only within a short interval.
void XTestDriver::DoubleClick(int x, int y) {
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  for (int i = 0; i < 2; ++i) {
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  }
  XSync(display_, False);
}

// XTest takes keycodes, so both symbols are looked up in the current keyboard mapping. The
// modifier, if not 0, goes down before the key and up after it, so it is held for the whole
// stroke.
void XTestDriver::Key(XKeySym modifier, XKeySym key) {
  const KeyCode mod = modifier ? XKeysymToKeycode(display_, modifier) : 0, code = XKeysymToKeycode(display_, key);
  if (mod) XTestFakeKeyEvent(display_, mod, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  if (mod) XTestFakeKeyEvent(display_, mod, False, CurrentTime);
  XSync(display_, False);
}

void XTestDriver::Type(const std::string& text) {
  for (const char c : text) {
    KeySym sym = NoSymbol;
    const char name[2] = {c, 0};
    // The cast matters because std::isalnum is undefined for negative values, which a plain char
    // can hold. Letters and digits are their own keysym names, so the one-character string can be
    // looked up directly.
    if (std::isalnum(static_cast<unsigned char>(c))) {
      sym = XStringToKeysym(name);
    } else {
      // The punctuation a name or a password may hold.
      static const std::map<char, KeySym> kPunctuation = {{' ', XK_space},    {'.', XK_period}, {'-', XK_minus},
                                                          {'_', XK_underscore}, {'@', XK_at},   {'/', XK_slash}};
      const auto found = kPunctuation.find(c);
      if (found != kPunctuation.end()) sym = found->second;
    }
    // Characters without a symbol are dropped silently: "a#b" types "ab".
    if (sym == NoSymbol) continue;
    // The keycode's first symbol is the unshifted one: a symbol in second place takes Shift.
    const KeyCode code = XKeysymToKeycode(display_, sym);
    // For 'a' the first symbol is the one wanted; for 'A' the same key gives 'a' first, so Shift
    // is held.
    const bool shift = XkbKeycodeToKeysym(display_, code, 0, 0) != sym;
    Key(shift ? XK_Shift_L : 0, sym);
  }
}

// The server refuses the focus to a window that is not viewable, and the error handler swallows
// that error, so the window should be mapped before this call.
void XTestDriver::Focus(XWindow window) {
  XRaiseWindow(display_, window);
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  XSync(display_, False);
}

void XTestDriver::Close(XWindow window) { xdriver::SendCloseRequest(display_, window); }

// Lists the root's direct children, in the server's order from the bottom of the stack to the top.
// A window that goes away during the loop fails the attribute query and is left out.
std::vector<XWindow> XTestDriver::MappedTopLevels() {
  std::vector<XWindow> found;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) return found;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, children[i], &attributes) && attributes.map_state == IsViewable) {
      found.push_back(children[i]);
    }
  }
  if (children) XFree(children);
  return found;
}

// Tries _NET_WM_NAME, then WM_NAME as text, then WM_NAME as UTF-8, and returns the first that is
// not empty. A window with none of them gives an empty string.
std::string XTestDriver::NameOf(XWindow window) {
  std::string text;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_WM_NAME", False), 0, 1024, False,
                         XInternAtom(display_, "UTF8_STRING", False), &type, &format, &count, &after, &data) == Success &&
      data) {
    text.assign(reinterpret_cast<char*>(data), count);
  }
  if (data) XFree(data);
  if (!text.empty()) return text;
  char* name = nullptr;
  if (XFetchName(display_, window, &name) && name) text = name;
  if (name) XFree(name);
  if (!text.empty()) return text;
  // The toolkit's windows name themselves with a WM_NAME of UTF-8 text, which XFetchName passes over.
  data = nullptr;
  // The pointer is cleared beforehand because it still held memory already freed; a call that
  // fails without setting it would otherwise lead to a second free.
  if (XGetWindowProperty(display_, window, XA_WM_NAME, 0, 1024, False, XInternAtom(display_, "UTF8_STRING", False), &type,
                         &format, &count, &after, &data) == Success &&
      data && format == 8) {
    text.assign(reinterpret_cast<char*>(data), count);
  }
  if (data) XFree(data);
  return text;
}

// The name must match in full. The loop does not stop at the first match, so of several the one
// highest in the stack wins. Returns 0 when the limit passes.
XWindow XTestDriver::WaitForWindow(const std::string& name, std::chrono::milliseconds limit) {
  XWindow found = 0;
  WaitUntil(
      [&] {
        for (XWindow window : MappedTopLevels()) {
          if (NameOf(window) == name) found = window;
        }
        return found != 0;
      },
      limit);
  return found;
}

// `before` is a list from MappedTopLevels() taken ahead of the action that opens the window; a
// list taken later could already hold the new one. Returns 0 when the limit passes.
XWindow XTestDriver::WaitForNewWindow(const std::vector<XWindow>& before, std::chrono::milliseconds limit,
                                      NewWindow kind) {
  const auto taken = [&](XWindow window) {
    if (std::find(before.begin(), before.end(), window) != before.end()) return false;
    if (kind == NewWindow::kAny) return true;
    XWindowAttributes attributes{};
    // Override-redirect windows, as menus and tooltips usually are, do not count unless kAny is
    // asked for. Neither does a window that closed before it could be examined.
    return XGetWindowAttributes(display_, window, &attributes) != 0 && !attributes.override_redirect;
  };
  XWindow found = 0;
  WaitUntil(
      [&] {
        for (XWindow window : MappedTopLevels()) {
          if (taken(window)) found = window;
        }
        return found != 0;
      },
      limit);
  return found;
}

bool XTestDriver::Viewable(XWindow window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display_, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

// The position is relative to the parent, which for a top-level window is the root and so the
// screen. The attributes start zeroed, so a window that has gone gives an empty box at the origin.
Box XTestDriver::BoundsOf(XWindow window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, window, &attributes);
  return {attributes.x, attributes.y, attributes.width, attributes.height};
}

// Writes one line per window, such as "Main" 640x480+10+20: size first, then position.
std::string XTestDriver::DescribeTopLevels() {
  std::string names;
  for (XWindow window : MappedTopLevels()) {
    const Box box = BoundsOf(window);
    names += "\"" + NameOf(window) + "\" " + std::to_string(box.width) + "x" + std::to_string(box.height) + "+" +
             std::to_string(box.x) + "+" + std::to_string(box.y) + "\n";
  }
  return names;
}

// Puts a black window over the box and takes it away again, after which the server sends Expose
// events for the uncovered parts unless it kept their contents. Override-redirect keeps a window
// manager from moving or framing the cover.
void XTestDriver::Cover(const Box& box) {
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = BlackPixel(display_, DefaultScreen(display_));
  const Window cover = XCreateWindow(display_, DefaultRootWindow(display_), box.x, box.y, static_cast<unsigned>(box.width),
                                     static_cast<unsigned>(box.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                     CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(display_, cover);
  XSync(display_, False);
  // Destroying the cover before it is on the screen would uncover nothing. After five seconds it
  // is removed all the same.
  WaitUntil([&] { return Viewable(cover); }, std::chrono::seconds(5));
  XDestroyWindow(display_, cover);
  XSync(display_, False);
}

// Window 0 stands for the root, that is the whole screen. The outputs are set only once an image
// has been obtained, so after a false return they hold what they held before.
bool XTestDriver::Capture(XWindow window, std::vector<std::uint32_t>& pixels, int& width, int& height) {
  if (window == 0) window = DefaultRootWindow(display_);
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display_, window, &attributes) == 0 || attributes.width <= 0 || attributes.height <= 0)
    return false;
  // A window partly off the screen has no pixels there: the picture is of the part on it.
  XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image) return false;
  width = attributes.width;
  height = attributes.height;
  // Pixels are stored row by row: with a width of 10, the pixel at x 3, y 2 is at index 23. Each
  // keeps its low 24 bits, which WritePng splits into red, green and blue.
  pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
          static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
  XDestroyImage(image);
  return true;
}

// Takes a window as painted once it shows more than `colours` different values: with 1, a window
// of one flat colour still waits. A capture that fails counts as not painted yet and is tried
// again.
bool XTestDriver::WaitPainted(XWindow window, std::size_t colours, std::chrono::milliseconds limit) {
  return WaitUntil(
      [&] {
        std::vector<std::uint32_t> pixels;
        int width = 0, height = 0;
        if (!Capture(window, pixels, width, height)) return false;
        return std::set<std::uint32_t>(pixels.begin(), pixels.end()).size() > colours;
      },
      limit);
}

bool XTestDriver::WritePng(XWindow window, const std::filesystem::path& file) {
  std::vector<std::uint32_t> pixels;
  int width = 0, height = 0;
  if (!Capture(window, pixels, width, height)) return false;
  std::vector<unsigned char> rgb(pixels.size() * 3);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // Each pixel becomes three bytes, and the casts drop the higher bits: 0x336699 gives 0x33,
    // 0x66, 0x99.
    rgb[i * 3] = static_cast<unsigned char>(pixels[i] >> 16);
    rgb[i * 3 + 1] = static_cast<unsigned char>(pixels[i] >> 8);
    rgb[i * 3 + 2] = static_cast<unsigned char>(pixels[i]);
  }
  // A failure here is not reported by itself: without the directory the write below throws, and
  // the result is false.
  std::error_code ignored;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
  // ImageMagick needs its setup before the first image is made; the flag runs it once per process,
  // whichever driver or thread comes first.
  static std::once_flag once;
  std::call_once(once, [] { Magick::InitializeMagick(nullptr); });
  try {
    Magick::Image image(static_cast<unsigned>(width), static_cast<unsigned>(height), "RGB", Magick::CharPixel, rgb.data());
    image.magick("PNG");
    image.write(file.string());
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// Reads the file afresh on each try and requires its "end" line, so a file still being written is
// not acted on. When the limit passes it returns the last dump read, which may not meet the
// condition, so callers must test it again.
MenuDump MenuDriver::WaitForDump(const std::function<bool(const MenuDump&)>& condition,
                                 std::chrono::milliseconds limit) {
  MenuDump dump;
  WaitUntil(
      [&] {
        dump = MenuDump::Read(dump_);
        return dump.complete && condition(dump);
      },
      limit);
  return dump;
}

// Opens the menu by its title and then clicks the row under `path`. The limit applies to each of
// the two waits. The dump returned was read before the last click, so it shows whether the title
// and row were found, not what the choice did.
MenuDump MenuDriver::ChooseByPointer(const std::string& title, const std::string& path,
                                     std::chrono::milliseconds limit) {
  // A dump that still lists the rows of the last menu predates its closing: clicking those rows
  // would race the new menu.
  MenuDump dump = WaitForDump([&](const MenuDump& d) { return d.bar.count(title) > 0 && d.rows.empty(); }, limit);
  if (!dump.bar.count(title)) return dump;
  x_.Click(dump.bar[title].CentreX(), dump.bar[title].CentreY());
  dump = WaitForDump([&](const MenuDump& d) { return d.rows.count(path) > 0; }, limit);
  if (!dump.rows.count(path)) return dump;
  // Clicks 30 pixels in from the row's left edge, at half its height, so the point does not depend
  // on how wide the row is.
  x_.Click(dump.rows[path].x + 30, dump.rows[path].CentreY());
  return dump;
}

}  // namespace xtest
