/*
 * Shows a modal message dialog and turns clicks and keys into the number of one button. The
 * constructor reduces the given texts to slots, Open lays out, places and maps the window, and
 * RunModal then spins the event loop while OnNativeEvent paints and records the answer. Layout and
 * Paint share the wrapped lines, the size and the slots' rectangles, so their vertical arithmetic
 * has to agree. The answer is a button number, while the focus, default, cancel and pressed states
 * are indices into slots_.
 */
#include "host/native/AlertWindow.h"

#include "host/app/InterfaceTheme.h"
#include "host/base/PMRect.h"
#include "host/journal/Journal.h"
#include "host/native/KeySyms.h"
#include "host/native/NativeCanvas.h"
#include "host/native/NativeWindows.h"
#include "host/events/EventLoop.h"

#include <algorithm>
#include <cstdlib>
#include <vector>
namespace hs {

namespace {
constexpr int32 kMargin = 20;
constexpr int32 kButtonGap = 10;
constexpr int32 kLineGap = 4;
constexpr int32 kNarrowWidth = 420;
constexpr int32 kWideWidth = 600;
// A message longer than this many lines in the narrow width gets the wide one.
constexpr std::size_t kNarrowLines = 6;
// The icon's column left of the text, and the icon in it (as the plug-ins' message boxes keep it).
constexpr int32 kIconColumn = 80;
constexpr int32 kIconInset = 8;
constexpr int32 kIconSize = 64;

using keysym::kBackTab, keysym::kKeyPadEnter, keysym::kEscape, keysym::kLeft, keysym::kReturn, keysym::kRight,
    keysym::kSpace, keysym::kTab;

// Byte length of a UTF-8 character from its lead byte, e.g. 0xE2 gives 3. A stray continuation
// byte counts as 1, so cutting still moves forward on malformed text.
std::size_t CharLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

// Breaks one paragraph (no line feeds) into lines of the width.
void WrapParagraph(const NativeCanvas& canvas, const std::string& paragraph, int32 width,
                   std::vector<std::string>& lines) {
  std::string line;
  std::size_t at = 0;
  while (at < paragraph.size()) {
    const std::size_t space = paragraph.find(' ', at);
    const std::size_t end = space == std::string::npos ? paragraph.size() : space;
    std::string word = paragraph.substr(at, end - at);
    at = space == std::string::npos ? paragraph.size() : space + 1;
    // An empty word comes from a leading or doubled space: at the start of a line it vanishes,
    // inside a line it keeps the extra space.
    const std::string joined = line.empty() ? word : line + " " + word;
    if (canvas.TextWidth(joined) <= width) {
      line = joined;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    line.clear();
    // A word wider than the line is cut at characters.
    while (canvas.TextWidth(word) > width) {
      std::size_t cut = 0;
      while (cut < word.size()) {
        const std::size_t next = cut + CharLength(static_cast<unsigned char>(word[cut]));
        if (canvas.TextWidth(word.substr(0, next)) > width) break;
        cut = next;
      }
      // Take at least one character even when it is wider than the line, or the loop would never
      // shorten the word.
      if (cut == 0) cut = CharLength(static_cast<unsigned char>(word[0]));
      lines.push_back(word.substr(0, cut));
      word.erase(0, cut);
    }
    // The rest of a cut word stays open, so the next words can still join it.
    line = word;
  }
  // Runs for an empty paragraph too, which is how blank lines in the message survive.
  lines.push_back(line);
}
}  // namespace

std::vector<std::string> WrapText(const NativeCanvas& canvas, const std::string& utf8, int32 width) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t feed = utf8.find('\n', start);
    std::string paragraph = utf8.substr(start, feed == std::string::npos ? std::string::npos : feed - start);
    // Text with CR LF line ends would otherwise carry the CR into the drawn line.
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    WrapParagraph(canvas, paragraph, width, lines);
    if (feed == std::string::npos) break;
    start = feed + 1;
  }
  while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  return lines;
}

AlertWindow::AlertWindow(NativeWindows& windows, std::string title, std::string message,
                         std::vector<std::string> buttons, int16 defaultButton, int16 cancelButton)
    : windows_(windows), title_(std::move(title)), message_(std::move(message)) {
  // The limit counts the buttons kept, not the texts read. The number stays the position in the
  // caller's list: "Yes", "", "No" gives two slots numbered 1 and 3.
  for (std::size_t i = 0; i < buttons.size() && slots_.size() < 3; ++i) {
    if (buttons[i].empty()) continue;
    Slot slot;
    slot.button.text = buttons[i];
    slot.number = static_cast<int16>(i + 1);
    slots_.push_back(slot);
  }
  if (slots_.empty()) {
    Slot slot;
    slot.button.text = "OK";
    slot.number = 1;
    slots_.push_back(slot);
  }
  // SlotOf reads slots_, which holds at least one entry from here on.
  defaultSlot_ = SlotOf(defaultButton);
  cancelSlot_ = SlotOf(cancelButton);
  focusSlot_ = defaultSlot_;
  slots_[defaultSlot_].button.isDefault = true;
}

AlertWindow::~AlertWindow() {
  if (window_ != 0) {
    // Stop listening first, so that no event reaches this object while its window is being
    // destroyed.
    windows_.Unlisten(window_);
    windows_.Destroy(window_);
    windows_.Flush();
  }
}

std::size_t AlertWindow::SlotOf(int16 number) const {
  // The present button nearest to the number (ties to the lower one).
  std::size_t best = 0;
  for (std::size_t i = 1; i < slots_.size(); ++i) {
    // The strict comparison keeps the earlier slot on a tie: with slots 1 and 3, number 2 gives
    // slot 1.
    if (std::abs(slots_[i].number - number) < std::abs(slots_[best].number - number)) best = i;
  }
  return best;
}

// Sets the window's size, the wrapped lines and the button rectangles. It depends on the icon and
// the heading, so both must be final by now.
void AlertWindow::Layout(const NativeCanvas& measure) {
  int32 buttonsWidth = 0;
  for (Slot& slot : slots_) {
    slot.button.width = NativeButton::WidthFor(measure, slot.button.text);
    slot.button.height = NativeButton::kHeight;
    buttonsWidth += slot.button.width + (buttonsWidth > 0 ? kButtonGap : 0);
  }
  // The icon widens the window by what it takes from the text (80 - 20 = 60), so the narrow text
  // stays 380 wide with or without it.
  const int32 iconWidth = TextLeft() - kMargin;
  width_ = std::max(kNarrowWidth + iconWidth, buttonsWidth + 2 * kMargin);
  lines_ = WrapText(measure, message_, width_ - TextLeft() - kMargin);
  if (lines_.size() > kNarrowLines && width_ < kWideWidth + iconWidth) {
    width_ = kWideWidth + iconWidth;
    lines_ = WrapText(measure, message_, width_ - TextLeft() - kMargin);
  }
  const int32 lineHeight = measure.LineHeight() + kLineGap;
  int32 textHeight = static_cast<int32>(lines_.size()) * lineHeight;
  if (!heading_.empty()) textHeight += measure.LineHeight(NativeFont::kBold) + kLineGap + lineHeight / 2;
  // Each line's height includes a gap below it; the last one is taken back here so the lower
  // margin is not too tall.
  int32 barTop = kMargin + textHeight + kMargin - kLineGap;
  if (icon_ != Icon::kNone) barTop = std::max(barTop, kIconInset + kIconSize + kIconInset);
  height_ = barTop + kMargin / 2 + NativeButton::kHeight + kMargin / 2;
  // Right-aligns the row: two buttons of 84 in a width of 420 take 178, so they start at 222 and
  // 316 and end at 400, the margin.
  int32 x = width_ - kMargin - buttonsWidth;
  for (Slot& slot : slots_) {
    slot.button.x = x;
    slot.button.y = barTop + kMargin / 2;
    x += slot.button.width + kButtonGap;
  }
}

bool AlertWindow::Open(uint64 owner) {
  if (window_ != 0) return true;
  if (!windows_.Available()) return false;
  // No window exists yet, so this canvas on window 0 serves for measuring text only.
  NativeCanvas measure(windows_, 0);
  Layout(measure);
  int32 x = 0, y = 0;
  int32 screenWidth = 0, screenHeight = 0;
  windows_.ScreenSize(screenWidth, screenHeight);
  PMRect ownerRect;
  int32 ownerX = 0, ownerY = 0;
  if (owner != 0 && windows_.ClientRect(owner, ownerRect) && windows_.ScreenPosition(owner, ownerX, ownerY)) {
    x = ownerX + (static_cast<int32>(ownerRect.Right()) - width_) / 2;
    // A third of the spare height goes above the dialog, so it sits higher than the middle.
    y = ownerY + (static_cast<int32>(ownerRect.Bottom()) - height_) / 3;
  } else {
    // An owner whose place cannot be read is dropped altogether, so the window is created without
    // one.
    owner = 0;
    x = (screenWidth - width_) / 2;
    y = (screenHeight - height_) / 3;
  }
  // The inner max keeps the upper bound from falling below 0, which std::clamp requires; a dialog
  // larger than the screen starts at 0.
  x = std::clamp(x, 0, std::max(0, screenWidth - width_));
  y = std::clamp(y, 0, std::max(0, screenHeight - height_));
  window_ = windows_.CreateTopLevel(NativeWindowRole::kDialog, x, y, width_, height_, title_, owner);
  if (window_ == 0) return false;
  // Listen before mapping, so that the first exposure, which paints and takes the focus, is not
  // missed.
  windows_.Listen(window_, this);
  windows_.Map(window_);
  windows_.Flush();
  return true;
}

int16 AlertWindow::RunModal(EventLoop& loop) {
  // A loop that was not running at the start must not count as stopped, or the wait would end at
  // once with cancel.
  const bool wasRunning = loop.IsRunning();
  while (!answer_) {
    if (window_ == 0 || !windows_.IsOpen() || (wasRunning && !loop.IsRunning())) break;
    loop.RunNestedIteration();
  }
  if (!answer_) {
    Journal::Write("alert", "window ended without an answer: cancel");
    // The fallback is stored as well, so GetAnswer agrees with the returned number and a later
    // button press is ignored.
    answer_ = slots_[cancelSlot_].number;
  }
  return *answer_;
}

bool AlertWindow::ButtonRect(int16 number, int32& x, int32& y, int32& width, int32& height) const {
  for (const Slot& slot : slots_) {
    if (slot.number != number) continue;
    x = slot.button.x;
    y = slot.button.y;
    width = slot.button.width;
    height = slot.button.height;
    return true;
  }
  return false;
}

int32 AlertWindow::TextLeft() const { return icon_ == Icon::kNone ? kMargin : kIconColumn; }

void AlertWindow::PaintIcon(NativeCanvas& canvas) const {
  if (icon_ == Icon::kNone) return;
  const bool triangle = icon_ != Icon::kInformation;
  // A 40 % tint of the plug-ins' orange (warning) or teal (information) over the background.
  const uint32 tint = MixColours(colours_.background, triangle ? 0xFF2A00 : 0x00B0B9, 40);
  std::vector<uint32> pixels(std::size_t(kIconSize) * kIconSize, colours_.background);
  const double half = kIconSize / 2.0;
  for (int32 y = 0; y < kIconSize; ++y) {
    for (int32 x = 0; x < kIconSize; ++x) {
      // Testing pixel centres keeps the shapes symmetric. The triangle's half width is half the
      // depth: about 16 at mid-height and 32 at the base.
      const double px = x + 0.5, py = y + 0.5;
      const bool inside = triangle ? std::abs(px - half) <= py / 2.0 : (px - half) * (px - half) + (py - half) * (py - half) <= half * half;
      if (inside) pixels[std::size_t(y) * kIconSize + x] = tint;
    }
  }
  // The mark, cut out in the background's colour: "!" in the triangle's lower part, "i" in the circle.
  const auto cut = [&](int32 left, int32 top, int32 width, int32 height) {
    // There is no bounds check, so each mark's rectangle must lie within the 64 by 64 icon.
    for (int32 y = top; y < top + height; ++y)
      for (int32 x = left; x < left + width; ++x) pixels[std::size_t(y) * kIconSize + x] = colours_.background;
  };
  const int32 stroke = 8, middle = kIconSize / 2 - stroke / 2;
  if (triangle) {
    cut(middle, 22, stroke, 24);
    cut(middle, 50, stroke, stroke);
  } else {
    cut(middle, 14, stroke, stroke);
    cut(middle, 26, stroke, 26);
  }
  canvas.Pixels(kIconInset, kIconInset, kIconSize, kIconSize, pixels.data(), kIconSize);
}

void AlertWindow::Paint() {
  if (window_ == 0) return;
  NativeCanvas canvas(windows_, window_);
  if (!canvas.Begin(width_, height_, colours_.background)) return;
  PaintIcon(canvas);
  const int32 lineHeight = canvas.LineHeight() + kLineGap;
  int32 top = kMargin;
  if (!heading_.empty()) {
    canvas.Text(TextLeft(), top + canvas.Ascent(NativeFont::kBold), heading_, colours_.text, NativeFont::kBold);
    top += canvas.LineHeight(NativeFont::kBold) + kLineGap + lineHeight / 2;
  }
  int32 baseline = top + canvas.Ascent();
  for (const std::string& line : lines_) {
    canvas.Text(TextLeft(), baseline, line, colours_.text);
    baseline += lineHeight;
  }
  // Derived from the buttons' position rather than computed again, so the bar follows Layout.
  const int32 barTop = slots_.front().button.y - kMargin / 2;
  canvas.Fill(0, barTop, width_, height_ - barTop, colours_.buttonBar);
  canvas.Line(0, barTop, width_, barTop, colours_.separator);
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    // Works on a copy, as focus and pressed looks belong to this painting and are not kept in the
    // slot.
    NativeButton button = slots_[i].button;
    button.focused = exposed_ && i == focusSlot_;
    button.pressed = pressedSlot_ && *pressedSlot_ == i;
    button.Paint(canvas);
  }
  canvas.End();
}

void AlertWindow::Press(std::size_t slot) {
  // The first answer stands. Pressing does not close the window; RunModal sees the answer after
  // the current iteration, and the destructor removes the window.
  if (answer_) return;
  answer_ = slots_[slot].number;
}

void AlertWindow::OnNativeEvent(const NativeEvent& event) {
  switch (event.kind) {
    case NativeEvent::Kind::kExpose:
      if (!exposed_) {
        // The first exposure: the window is on the screen and may take the keyboard.
        exposed_ = true;
        windows_.Focus(window_);
      }
      Paint();
      break;
    case NativeEvent::Kind::kButtonDown:
      if (event.button != 1) break;
      pressedSlot_.reset();
      for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].button.Contains(event.x, event.y)) pressedSlot_ = i;
      }
      Paint();
      break;
    case NativeEvent::Kind::kButtonUp:
      if (event.button != 1 || !pressedSlot_) break;
      // A click needs press and release on the same button; releasing elsewhere abandons it.
      if (slots_[*pressedSlot_].button.Contains(event.x, event.y)) Press(*pressedSlot_);
      pressedSlot_.reset();
      Paint();
      break;
    case NativeEvent::Kind::kKeyDown:
      if (event.keySym == kReturn || event.keySym == kKeyPadEnter) {
        Press(defaultSlot_);
      } else if (event.keySym == kEscape) {
        Press(cancelSlot_);
      } else if (event.keySym == kSpace) {
        Press(focusSlot_);
      } else if (event.keySym == kTab || event.keySym == kRight) {
        focusSlot_ = (focusSlot_ + 1) % slots_.size();
        Paint();
      } else if (event.keySym == kBackTab || event.keySym == kLeft) {
        // Adding the size before subtracting 1 avoids wrapping below zero in the unsigned index:
        // from 0 of 3 slots it goes to 2.
        focusSlot_ = (focusSlot_ + slots_.size() - 1) % slots_.size();
        Paint();
      }
      break;
    case NativeEvent::Kind::kClose:
      Press(cancelSlot_);
      break;
    default:
      break;
  }
}

}  // namespace hs
