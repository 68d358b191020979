#include "host/native/ProgressWindow.h"

#include "host/base/PMRect.h"
#include "host/native/NativeCanvas.h"
#include "host/native/NativeWindows.h"

#include <poll.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

namespace hs {

namespace {
constexpr int32 kWidth = 440;
constexpr int32 kMargin = 20;
constexpr int32 kBarHeight = 14;
constexpr int32 kGap = 8;
constexpr uint32 kBackground = 0xFAFAFA;
constexpr uint32 kTitleText = 0x1A1A1A;
constexpr uint32 kTaskText = 0x454545;
constexpr uint32 kTrack = 0xE2E2E2;
constexpr uint32 kTrackBorder = 0xB8B8B8;
constexpr uint32 kFill = 0x2F6FB5;
// The move of the bar that repaints it.
constexpr double kBarStep = 0.01;
constexpr uint32 kKeyEscape = 0xFF1B;
// How long Open waits for a window manager to put the window on the screen.
constexpr auto kExposureWait = std::chrono::milliseconds(250);

// The stacking places of the open progress windows: a second window stands below the first.
std::array<bool, 8> gSlots{};
}  // namespace

ProgressWindow::ProgressWindow(NativeWindows& windows, bool allowCancel)
    : windows_(windows), allowCancel_(allowCancel) {}

ProgressWindow::~ProgressWindow() {
  if (slot_ >= 0) gSlots[static_cast<std::size_t>(slot_)] = false;
  if (window_ == 0) return;
  windows_.Unlisten(window_);
  windows_.Destroy(window_);
  windows_.Flush();
}

bool ProgressWindow::Open(uint64 owner, const std::string& title) {
  if (window_ != 0) return true;
  if (!windows_.Available()) return false;
  title_ = title;
  NativeCanvas measure(windows_, 0);
  width_ = kWidth;
  int32 y = kMargin + measure.LineHeight(NativeFont::kBold) + kGap + measure.LineHeight() + kGap + kBarHeight;
  if (allowCancel_) {
    cancel_.text = "Cancel";
    cancel_.width = NativeButton::WidthFor(measure, cancel_.text);
    cancel_.height = NativeButton::kHeight;
    cancel_.x = width_ - kMargin - cancel_.width;
    cancel_.y = y + kMargin - 4;
    y = cancel_.y + cancel_.height;
  }
  height_ = y + kMargin;

  for (std::size_t i = 0; i < gSlots.size(); ++i) {
    if (!gSlots[i]) {
      gSlots[i] = true;
      slot_ = static_cast<int32>(i);
      break;
    }
  }
  const int32 offset = std::max<int32>(slot_, 0) * (height_ + 30);
  int32 screenWidth = 0, screenHeight = 0;
  windows_.ScreenSize(screenWidth, screenHeight);
  int32 x = (screenWidth - width_) / 2;
  int32 top = (screenHeight - height_) / 3 + offset;
  PMRect ownerRect;
  int32 ownerX = 0, ownerY = 0;
  if (owner != 0 && windows_.ClientRect(owner, ownerRect) && windows_.ScreenPosition(owner, ownerX, ownerY)) {
    x = ownerX + (static_cast<int32>(ownerRect.Right()) - width_) / 2;
    top = ownerY + (static_cast<int32>(ownerRect.Bottom()) - height_) / 3 + offset;
  } else {
    owner = 0;
  }
  x = std::clamp(x, 0, std::max(0, screenWidth - width_));
  top = std::clamp(top, 0, std::max(0, screenHeight - height_));
  window_ = windows_.CreateTopLevel(NativeWindowRole::kDialog, x, top, width_, height_, title, owner);
  if (window_ == 0) return false;
  windows_.Listen(window_, this);
  windows_.Map(window_);
  // The work may hold the main thread long after this call (a blocking download): the window is
  // painted before it returns. Without a window manager it is on the screen at once; a window
  // manager maps it a moment later, which is waited for a little.
  const auto until = std::chrono::steady_clock::now() + kExposureWait;
  while (true) {
    windows_.Sync();
    ReadOwnEvents();
    if (exposed_ || std::chrono::steady_clock::now() >= until) break;
    struct pollfd readable = {windows_.ConnectionDescriptor(), POLLIN, 0};
    poll(&readable, 1, 10);
  }
  return true;
}

void ProgressWindow::Update(const std::string& title, const std::string& text, double fraction) {
  if (window_ == 0) return;
  fraction = std::clamp(fraction, 0.0, 1.0);
  // Any call may be the last before the work holds the thread a long while, so what is shown is
  // never left behind: a new text repaints at once, and so does the bar once it moved a step
  // (a hundredth) from what is shown; smaller moves wait for the next step.
  if (title != title_ || text != text_) dirty_ = true;
  if (std::abs(fraction - paintedFraction_) >= kBarStep || (fraction == 1.0 && paintedFraction_ != 1.0)) dirty_ = true;
  title_ = title;
  text_ = text;
  fraction_ = fraction;
  ReadOwnEvents();
  if (dirty_ && exposed_) Paint();
  windows_.Flush();
}

void ProgressWindow::ReadOwnEvents() {
  auto* display = static_cast<Display*>(windows_.GetDisplay());
  if (!display || window_ == 0) return;
  const Window window = static_cast<Window>(window_);
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XEvent x{};
  // Only this window's events: every other window waits for the main loop.
  while (XCheckWindowEvent(display, window, ExposureMask | ButtonPressMask | ButtonReleaseMask | KeyPressMask, &x) ||
         XCheckTypedWindowEvent(display, window, ClientMessage, &x)) {
    NativeEvent event;
    event.window = window_;
    switch (x.type) {
      case Expose:
        event.kind = NativeEvent::Kind::kExpose;
        break;
      case ButtonPress:
      case ButtonRelease:
        event.kind = x.type == ButtonPress ? NativeEvent::Kind::kButtonDown : NativeEvent::Kind::kButtonUp;
        event.button = static_cast<int32>(x.xbutton.button);
        event.x = x.xbutton.x;
        event.y = x.xbutton.y;
        break;
      case KeyPress:
        event.kind = NativeEvent::Kind::kKeyDown;
        event.keySym = static_cast<uint32>(XLookupKeysym(&x.xkey, 0));
        break;
      case ClientMessage:
        if (x.xclient.message_type != protocols || static_cast<Atom>(x.xclient.data.l[0]) != deleteWindow) continue;
        event.kind = NativeEvent::Kind::kClose;
        break;
      default:
        continue;
    }
    OnNativeEvent(event);
  }
}

void ProgressWindow::OnNativeEvent(const NativeEvent& event) {
  switch (event.kind) {
    case NativeEvent::Kind::kExpose:
      exposed_ = true;
      Paint();
      break;
    case NativeEvent::Kind::kButtonDown:
      if (allowCancel_ && event.button == 1 && cancel_.Contains(event.x, event.y)) {
        cancelArmed_ = true;
        Paint();
      }
      break;
    case NativeEvent::Kind::kButtonUp:
      if (!cancelArmed_ || event.button != 1) break;
      cancelArmed_ = false;
      if (cancel_.Contains(event.x, event.y)) cancelPressed_ = true;
      Paint();
      break;
    case NativeEvent::Kind::kKeyDown:
      if (allowCancel_ && event.keySym == kKeyEscape) cancelPressed_ = true;
      break;
    case NativeEvent::Kind::kClose:
      if (allowCancel_) cancelPressed_ = true;
      break;
    default:
      break;
  }
}

void ProgressWindow::Paint() {
  if (window_ == 0) return;
  NativeCanvas canvas(windows_, window_);
  if (!canvas.Begin(width_, height_, kBackground)) return;
  const int32 inner = width_ - 2 * kMargin;
  int32 y = kMargin;
  canvas.Text(kMargin, y + canvas.Ascent(NativeFont::kBold), canvas.Elide(title_, inner, NativeFont::kBold), kTitleText,
              NativeFont::kBold);
  y += canvas.LineHeight(NativeFont::kBold) + kGap;
  canvas.Text(kMargin, y + canvas.Ascent(), canvas.Elide(text_, inner), kTaskText);
  y += canvas.LineHeight() + kGap;
  canvas.Fill(kMargin, y, inner, kBarHeight, kTrack);
  const int32 filled = static_cast<int32>(fraction_ * (inner - 2) + 0.5);
  if (filled > 0) canvas.Fill(kMargin + 1, y + 1, filled, kBarHeight - 2, kFill);
  canvas.Frame(kMargin, y, inner, kBarHeight, kTrackBorder);
  if (allowCancel_) {
    NativeButton button = cancel_;
    button.pressed = cancelArmed_;
    button.Paint(canvas);
  }
  canvas.End();
  // Waited for: the work may hold the main thread right after, and the picture must be on the
  // screen by then.
  windows_.Sync();
  dirty_ = false;
  paintedFraction_ = fraction_;
}

}  // namespace hs
