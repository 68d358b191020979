/*
 * Shows one menu as a pop-up window and reports the index of the chosen item, or nullopt when it
 * closes without a choice. The menu's states must have been refreshed before, since the shown
 * texts and the hidden and enabled flags are taken as they stand. Layout turns the visible items
 * into rows, and painting, hit tests and arrow keys all work on those rows. Pointer and keyboard
 * share one highlight, hover_. Every choice or dismissal goes through Finish, which closes the
 * window before it calls back.
 */
#include "host/app/PopupMenu.h"

#include "host/app/InterfaceTheme.h"
#include "host/journal/Journal.h"
#include "host/native/NativeCanvas.h"
#include "host/native/NativeWindows.h"

#include <algorithm>

namespace hs {

namespace {

// This column is reserved in every menu, checked entries or not, so the texts start at the same x.
constexpr int32 kPopupCheckColumn = 24;
constexpr int32 kPopupRightPadding = 14;
constexpr int32 kPopupShortcutGap = 32;
constexpr int32 kPopupSeparatorHeight = 9;
constexpr int32 kPopupBorder = 1;
constexpr uint32 kPopupEscape = 0xff1b;
constexpr uint32 kPopupReturn = 0xff0d, kPopupKeypadEnter = 0xff8d;
constexpr uint32 kPopupLeft = 0xff51, kPopupUp = 0xff52, kPopupRight = 0xff53, kPopupDown = 0xff54;

}  // namespace

PopupMenu::PopupMenu(NativeWindows& windows, const MenuModel::Menu& menu, int32 screenX, int32 screenY, uint64 owner,
                     Done done)
    : windows_(windows), menu_(menu), done_(std::move(done)), x_(screenX), y_(screenY) {
  // The window starts at 1 by 1 because measuring the texts needs a canvas, and the canvas needs a
  // window. The real size is set after Layout.
  window_ = windows_.CreateTopLevel(NativeWindowRole::kPopup, x_, y_, 1, 1, menu_.title, owner);
  if (!window_) return;
  canvas_ = std::make_unique<NativeCanvas>(windows_, window_);
  Layout();
  // Kept on the screen.
  int32 screenWidth = 0, screenHeight = 0;
  if (windows_.ScreenSize(screenWidth, screenHeight)) {
    // On a screen 1920 wide, a menu 200 wide asked for at 1800 moves to 1720. If the menu is
    // larger than the screen, the outer max holds its top left corner at 0.
    x_ = std::max(0, std::min(x_, screenWidth - width_));
    y_ = std::max(0, std::min(y_, screenHeight - height_));
  }
  windows_.MoveResize(window_, x_, y_, width_, height_);
  windows_.Listen(window_, this);
  windows_.Map(window_);
  windows_.Raise(window_);
  windows_.Sync();
  // A failed grab is only journaled; the menu still opens.
  if (!windows_.Grab(window_)) Journal::Write("menu", "the menu \"" + menu_.title + "\" could not take the pointer");
  Paint();
}

// Destroying an open pop-up does not call the callback; after Finish there is nothing left to
// release.
PopupMenu::~PopupMenu() {
  if (!window_) return;
  windows_.Ungrab();
  canvas_.reset();
  windows_.Destroy(window_);
}

// With a line height of 14, rows are 22 high and the first starts at 4. A second one starts at 26,
// or at 35 with a separator above it.
void PopupMenu::Layout() {
  const int32 line = canvas_->LineHeight();
  const int32 rowHeight = line + 8;
  int32 textWidth = 0, shortcutWidth = 0;
  int32 y = kPopupBorder + 3;
  rows_.clear();
  for (std::size_t i = 0; i < menu_.items.size(); ++i) {
    const MenuModel::Item& item = menu_.items[i];
    if (item.hidden) continue;
    if (item.separatorBefore) y += kPopupSeparatorHeight;
    // A row keeps the item's index in the menu, not its place on the screen: if item 1 is hidden,
    // the second row refers to item 2.
    rows_.push_back({i, y, rowHeight});
    y += rowHeight;
    textWidth = std::max(textWidth, canvas_->TextWidth(item.shownText));
    if (!item.shortcut.empty()) shortcutWidth = std::max(shortcutWidth, canvas_->TextWidth(item.shortcut));
  }
  // Leaves room for the "(empty)" line that Paint draws.
  if (rows_.empty()) y += rowHeight;
  height_ = y + 3 + kPopupBorder;
  shortcutX_ = kPopupCheckColumn + textWidth + kPopupShortcutGap;
  // A text 100 wide and a shortcut 50 wide give 24 + 100 + 32 + 50 + 14 = 220. Without shortcuts
  // the same text needs 146 and gets the minimum of 160.
  width_ = std::max<int32>(160, shortcutX_ + shortcutWidth + kPopupRightPadding);
  if (shortcutWidth == 0) width_ = std::max<int32>(160, kPopupCheckColumn + textWidth + kPopupRightPadding + 8);
}

void PopupMenu::Paint() {
  if (!window_ || !canvas_) return;
  const InterfaceTheme theme = InterfaceTheme::Current();
  const uint32 background = theme.background == 0xF0F0F0 ? 0xFAFAFA : theme.background;
  if (!canvas_->Begin(width_, height_, background)) return;
  canvas_->Frame(0, 0, width_, height_, theme.line);
  const int32 ascent = canvas_->Ascent();
  const MenuModel::Item* previous = nullptr;
  for (const Row& row : rows_) {
    const MenuModel::Item& item = menu_.items[row.item];
    if (item.separatorBefore && previous) {
      // This is the middle of the gap: for a row at 35 whose gap starts at 26, the line is at 30.
      const int32 lineY = row.y - kPopupSeparatorHeight / 2 - 1;
      canvas_->Line(8, lineY, width_ - 8, lineY, theme.line);
    }
    previous = &item;
    // hover_ may name a disabled item, which then gets no highlight.
    const bool highlighted = hover_ == row.item && item.enabled;
    if (highlighted) canvas_->Fill(kPopupBorder + 2, row.y, width_ - 2 * kPopupBorder - 4, row.height, theme.highlight);
    const uint32 colour = !item.enabled ? theme.disabledText : highlighted ? theme.highlightText : theme.text;
    const int32 baseline = row.y + (row.height - canvas_->LineHeight()) / 2 + ascent;
    if (item.checked) canvas_->Text(8, baseline, "\xE2\x9C\x93", colour);
    canvas_->Text(kPopupCheckColumn, baseline, item.shownText, colour);
    if (!item.shortcut.empty()) {
      const int32 right = width_ - kPopupRightPadding - canvas_->TextWidth(item.shortcut);
      canvas_->Text(right, baseline, item.shortcut, colour);
    }
  }
  if (rows_.empty()) canvas_->Text(kPopupCheckColumn, kPopupBorder + 3 + 4 + ascent, "(empty)", theme.disabledText);
  canvas_->End();
}

// The result is an index into the menu's items. Separator gaps and the borders above and below the
// rows give nullopt.
std::optional<std::size_t> PopupMenu::RowAt(int32 x, int32 y) const {
  if (x < 0 || x >= width_) return std::nullopt;
  for (const Row& row : rows_) {
    if (y >= row.y && y < row.y + row.height) return row.item;
  }
  return std::nullopt;
}

// Rows are kept relative to the window; the rectangles returned are in screen coordinates and span
// the full menu width.
std::vector<std::pair<std::size_t, PMRect>> PopupMenu::GetRowRects() const {
  std::vector<std::pair<std::size_t, PMRect>> rects;
  for (const Row& row : rows_) {
    rects.emplace_back(row.item, PMRect{PMReal(x_), PMReal(y_ + row.y), PMReal(x_ + width_), PMReal(y_ + row.y + row.height)});
  }
  return rects;
}

void PopupMenu::OnNativeEvent(const NativeEvent& event) {
  if (!window_) return;
  switch (event.kind) {
    case NativeEvent::Kind::kExpose:
      Paint();
      break;
    case NativeEvent::Kind::kMotion: {
      const std::optional<std::size_t> row = RowAt(event.x, event.y);
      if (row != hover_) {
        hover_ = row;
        Paint();
      }
      break;
    }
    case NativeEvent::Kind::kButtonDown:
      // A click outside the menu closes it; the release chooses inside it.
      if (event.x < 0 || event.y < 0 || event.x >= width_ || event.y >= height_) Finish(std::nullopt);
      break;
    case NativeEvent::Kind::kButtonUp: {
      const std::optional<std::size_t> row = RowAt(event.x, event.y);
      // A release on a disabled entry or off the rows leaves the menu open.
      if (row && menu_.items[*row].enabled) Finish(row);
      break;
    }
    case NativeEvent::Kind::kKeyDown:
      if (event.keySym == kPopupEscape) {
        Finish(std::nullopt);
      } else if (event.keySym == kPopupDown || event.keySym == kPopupUp) {
        MoveHighlight(event.keySym == kPopupDown ? 1 : -1);
      } else if (event.keySym == kPopupReturn || event.keySym == kPopupKeypadEnter) {
        if (hover_ && menu_.items[*hover_].enabled) Finish(hover_);
      } else if ((event.keySym == kPopupLeft || event.keySym == kPopupRight) && switch_) {
        // The handler is copied first because the callback run by Finish may destroy this pop-up.
        // The callback hears nullopt before the handler hears the direction.
        const Switch onSwitch = switch_;
        Finish(std::nullopt);
        onSwitch(event.keySym == kPopupLeft ? -1 : 1);
      }
      break;
    default:
      break;
  }
}

void PopupMenu::MoveHighlight(int direction) {
  if (rows_.empty()) return;
  const auto current = std::find_if(rows_.begin(), rows_.end(), [&](const Row& row) { return hover_ && row.item == *hover_; });
  // With no highlight the start lies just outside the list, so Down lands on the first row and Up
  // on the last.
  std::ptrdiff_t at = current == rows_.end() ? (direction > 0 ? -1 : std::ptrdiff_t(rows_.size())) : current - rows_.begin();
  for (std::size_t step = 0; step < rows_.size(); ++step) {
    // Adding the row count keeps the remainder from going negative: with three rows, Up from row 0
    // gives (0 - 1 + 3) % 3 = 2. Each row is tried at most once, and if none is enabled the
    // highlight stays as it was.
    at = (at + direction + std::ptrdiff_t(rows_.size())) % std::ptrdiff_t(rows_.size());
    if (menu_.items[rows_[std::size_t(at)].item].enabled) {
      hover_ = rows_[std::size_t(at)].item;
      Paint();
      return;
    }
  }
}

// Clearing window_ makes later events, paints and a second Finish return at once. The item is
// passed by value, so it outlives hover_ if the callback destroys the pop-up.
void PopupMenu::Finish(std::optional<std::size_t> item) {
  if (!window_) return;
  windows_.Unlisten(window_);
  windows_.Ungrab();
  canvas_.reset();
  windows_.Destroy(window_);
  window_ = 0;
  Done done = std::move(done_);
  done_ = nullptr;
  // Last: the callback may destroy this pop-up.
  if (done) done(item);
}

}  // namespace hs
