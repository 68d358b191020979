#pragma once
// A person at the X server, for the tests of the host's windows: a second connection of its own
// that finds the host's dialogs, clicks (XTest, the real pointer) and types (key events sent to a
// window), and a minimal window manager (evilwm) started and stopped on the same display.
//
// Include after the test framework: the X headers define plain-word macros.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace xdriver {

// The window manager's close request (a click on the close box), as a window manager sends it: a
// WM_PROTOCOLS message with WM_DELETE_WINDOW to the window, no event mask.
inline void SendCloseRequest(Display* display, Window window) {
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = window;
  close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &close);
  XSync(display, False);
}

class Driver {
public:
  Driver() {
    // A busy Xvfb may refuse a connection for a moment: a few tries.
    for (int attempt = 0; attempt < 20 && !display_; ++attempt) {
      if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      display_ = XOpenDisplay(nullptr);
    }
  }
  ~Driver() {
    if (display_) XCloseDisplay(display_);
  }
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  Display* Get() const { return display_; }

  // A viewable window of the host (class "zelhost") whose window type is a dialog, anywhere under
  // the root (a window manager reparents it into its frame); 0 when none comes in the time.
  Window WaitForDialog(std::chrono::milliseconds timeout, Window except = 0) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      if (Window found = FindDialog(DefaultRootWindow(display_), except)) return found;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
  }

  // A viewable window titled so (its _NET_WM_NAME or WM_NAME), of any program; 0 when none comes in
  // the time.
  Window WaitForTitled(const std::string& title, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      if (Window found = FindTitled(DefaultRootWindow(display_), title)) return found;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
  }

  // The windows under the root as "id \"title\" viewable/unmapped WIDTHxHEIGHT" lines, for a failed test.
  std::string Describe(Window under = 0, int depth = 0) {
    if (under == 0) under = DefaultRootWindow(display_);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, under, &root, &parent, &children, &count) == 0) return {};
    std::vector<Window> list(children, children + count);
    if (children) XFree(children);
    std::string text;
    for (Window child : list) {
      int width = 0, height = 0;
      Size(child, width, height);
      text += std::string(static_cast<std::size_t>(depth) * 2, ' ') + std::to_string(child) + " \"" + Title(child) +
              "\" " + (Viewable(child) ? "viewable " : "unmapped ") + std::to_string(width) + "x" +
              std::to_string(height) + "\n";
      text += Describe(child, depth + 1);
    }
    return text;
  }

  // The window's title: its _NET_WM_NAME, else its WM_NAME.
  std::string Title(Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_WM_NAME", False), 0, 256, False,
                           XInternAtom(display_, "UTF8_STRING", False), &type, &format, &count, &after,
                           &data) == Success &&
        data) {
      title.assign(reinterpret_cast<char*>(data), count);
      XFree(data);
    }
    XTextProperty name{};
    if (title.empty() && XGetWMName(display_, window, &name) && name.value) {
      // Any encoding (a toolkit may store WM_NAME as UTF8_STRING or compound text).
      char** list = nullptr;
      int count = 0;
      if (Xutf8TextPropertyToTextList(display_, &name, &list, &count) >= Success && list) {
        if (count > 0 && list[0]) title = list[0];
        XFreeStringList(list);
      }
      XFree(name.value);
    }
    return title;
  }

  bool Viewable(Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display_, window, &attributes) != 0 && attributes.map_state == IsViewable;
  }

  // The window's size; false when it is gone.
  bool Size(Window window, int& width, int& height) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, window, &attributes) == 0) return false;
    width = attributes.width;
    height = attributes.height;
    return true;
  }

  // Moves the pointer to the point of the window and clicks the left button there.
  void Click(Window window, int x, int y) {
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display_, -1, rootX, rootY, CurrentTime);
    XSync(display_, False);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
  }

  // A key press (and release) of the keysym sent to the window.
  void Key(Window window, KeySym sym, unsigned state = 0) {
    for (int type : {KeyPress, KeyRelease}) {
      XEvent key{};
      key.xkey.type = type;
      key.xkey.display = display_;
      key.xkey.window = window;
      key.xkey.root = DefaultRootWindow(display_);
      key.xkey.same_screen = True;
      key.xkey.state = state;
      key.xkey.keycode = XKeysymToKeycode(display_, sym);
      XSendEvent(display_, window, False, type == KeyPress ? KeyPressMask : KeyReleaseMask, &key);
    }
    XSync(display_, False);
  }

  // The window manager's close request (the close box).
  void Close(Window window) { SendCloseRequest(display_, window); }

  // How many colours the window's pixels have (1 for an empty window, 0 when it is gone).
  std::size_t DistinctColours(Window window) {
    int width = 0, height = 0;
    if (!Size(window, width, height)) return 0;
    XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (!image) return 0;
    std::set<unsigned long> colours;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) colours.insert(XGetPixel(image, x, y));
    XDestroyImage(image);
    return colours.size();
  }

  // The window's parent (the window manager's frame when one manages it).
  Window Parent(Window window) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, window, &root, &parent, &children, &count) == 0) return 0;
    if (children) XFree(children);
    return parent;
  }

private:
  bool IsHostDialog(Window window) {
    XClassHint hint{};
    if (XGetClassHint(display_, window, &hint) == 0) return false;
    const bool host = hint.res_name && std::strcmp(hint.res_name, "zelhost") == 0;
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    if (!host) return false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom dialog = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    bool isDialog = false;
    if (XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False), 0, 1, False, XA_ATOM,
                           &type, &format, &count, &after, &data) == Success &&
        data) {
      isDialog = count == 1 && *reinterpret_cast<Atom*>(data) == dialog;
      XFree(data);
    }
    return isDialog && Viewable(window);
  }

  Window FindDialog(Window under, Window except) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, under, &root, &parent, &children, &count) == 0) return 0;
    std::vector<Window> list(children, children + count);
    if (children) XFree(children);
    // The topmost first.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
      if (*it != except && IsHostDialog(*it)) return *it;
      if (Window found = FindDialog(*it, except)) return found;
    }
    return 0;
  }

  Window FindTitled(Window under, const std::string& title) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, under, &root, &parent, &children, &count) == 0) return 0;
    std::vector<Window> list(children, children + count);
    if (children) XFree(children);
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
      if (Title(*it) == title && Viewable(*it)) return *it;
      if (Window found = FindTitled(*it, title)) return found;
    }
    return 0;
  }

  Display* display_ = nullptr;
};

// A minimal window manager on the test's display, for as long as the object lives; Running is false
// when the program is not installed or did not take the screen in time.
class WindowManager {
public:
  WindowManager() {
    if (access("/usr/bin/evilwm", X_OK) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      const int null = open("/dev/null", O_RDWR);
      dup2(null, 1);
      dup2(null, 2);
      // Xvfb serves only its built-in fonts: "fixed" for the frames' titles.
      execl("/usr/bin/evilwm", "evilwm", "-fn", "fixed", static_cast<char*>(nullptr));
      _exit(127);
    }
    if (pid_ < 0) return;
    // It manages the screen once it redirects the root's children (a window manager's mark).
    Driver driver;
    if (!driver.Get()) return;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end && !running_) {
      XWindowAttributes attributes{};
      XGetWindowAttributes(driver.Get(), DefaultRootWindow(driver.Get()), &attributes);
      running_ = (attributes.all_event_masks & SubstructureRedirectMask) != 0;
      if (!running_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ~WindowManager() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  bool Running() const { return running_; }

private:
  pid_t pid_ = -1;
  bool running_ = false;
};

}  // namespace xdriver
