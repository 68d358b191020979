/*
 * Shows the menu titles as a strip and opens a pop-up under the one clicked. Layout rebuilds the
 * shared MenuModel and measures its titles, and Paint draws them from that result. OpenMenu
 * refreshes one menu and gives the pop-up a callback to Closed, which retires the pop-up and
 * passes the picked index to the model. Title and item indexes hold only for the model as last
 * built, so the rebuild comes before the refresh.
 */
#include "host/app/MenuBar.h"

#include "host/app/InterfaceTheme.h"
#include "host/app/PopupMenu.h"
#include "host/journal/Journal.h"
#include "host/native/NativeCanvas.h"
#include "host/native/NativeWindows.h"

namespace hs {

namespace {

constexpr int32 kTitlePadding = 10;
constexpr int32 kBarLeftMargin = 4;

}  // namespace

MenuBar::MenuBar(NativeWindows& windows, uint64 parent, MenuModel& model, KeyHandler keys, Changed changed)
    : windows_(windows), model_(model), keys_(std::move(keys)), changed_(std::move(changed)) {
  // The window starts at one pixel and width_ at 0, so Paint draws nothing until SetWidth gives
  // the real width.
  window_ = windows_.CreateChild(parent, 0, 0, 1, 1);
  if (!window_) return;
  canvas_ = std::make_unique<NativeCanvas>(windows_, window_);
  height_ = canvas_->LineHeight() + 10;
  windows_.Listen(window_, this);
  Layout();
}

MenuBar::~MenuBar() {
  popup_.reset();
  retired_.clear();
  if (!window_) return;
  windows_.Unlisten(window_);
  canvas_.reset();
}

void MenuBar::SetWidth(int32 width) {
  width_ = width;
  windows_.MoveResize(window_, 0, 0, width_, height_);
  Paint();
}

void MenuBar::Layout() {
  model_.Build();
  titles_.clear();
  int32 x = kBarLeftMargin;
  for (const MenuModel::Menu& menu : model_.GetMenus()) {
    // A text 26 pixels wide makes a title of 46; starting at 4, it ends where the next one begins,
    // at 50.
    const int32 width = canvas_->TextWidth(menu.title) + 2 * kTitlePadding;
    titles_.push_back({menu.title, x, width});
    x += width;
  }
}

void MenuBar::Update() {
  if (!window_) return;
  Layout();
  Paint();
}

void MenuBar::Paint() {
  if (!canvas_ || width_ <= 0) return;
  const InterfaceTheme theme = InterfaceTheme::Current();
  if (!canvas_->Begin(width_, height_, theme.background)) return;
  canvas_->Line(0, height_ - 1, width_, height_ - 1, theme.line);
  const int32 baseline = (height_ - canvas_->LineHeight()) / 2 + canvas_->Ascent();
  for (std::size_t i = 0; i < titles_.size(); ++i) {
    const Title& title = titles_[i];
    const bool open = popup_ && openMenu_ == i;
    if (open) canvas_->Fill(title.x, 2, title.width, height_ - 4, theme.highlight);
    canvas_->Text(title.x + kTitlePadding, baseline, title.text, open ? theme.highlightText : theme.text);
  }
  canvas_->End();
}

std::vector<std::pair<std::string, PMRect>> MenuBar::GetTitleRects() const {
  std::vector<std::pair<std::string, PMRect>> rects;
  int32 x = 0, y = 0;
  if (!const_cast<NativeWindows&>(windows_).ScreenPosition(window_, x, y)) return rects;
  for (const Title& title : titles_) {
    rects.emplace_back(title.text, PMRect{PMReal(x + title.x), PMReal(y), PMReal(x + title.x + title.width), PMReal(y + height_)});
  }
  return rects;
}

bool MenuBar::OpenMenu(std::size_t index) {
  // The earlier pop-up is closed before Layout rebuilds the menus that its item indexes refer to.
  if (popup_) popup_->Cancel();
  if (!switching_) retired_.clear();
  Layout();
  if (index >= titles_.size()) return false;
  model_.Refresh(index);
  int32 x = 0, y = 0;
  if (!windows_.ScreenPosition(window_, x, y)) return false;
  openMenu_ = index;
  Journal::Write("menu", "open " + titles_[index].text);
  popup_ = std::make_unique<PopupMenu>(windows_, model_.GetMenus()[index], x + titles_[index].x, y + height_ - 1,
                                       window_, [this](std::optional<std::size_t> item) { Closed(item); });
  popup_->SetSwitch([this, index](int direction) {
    const std::size_t count = titles_.size();
    if (count == 0) return;
    // The old pop-up's own callback is running here, so OpenMenu must not clear retired_, which
    // may by then hold that pop-up.
    switching_ = true;
    // Adding count keeps the sum from going below zero: with 6 titles, index 0 and direction -1
    // give (0 + 6 + 5) % 6 = 5, the last menu.
    OpenMenu((index + count + static_cast<std::size_t>(direction + static_cast<int>(count))) % count);
    switching_ = false;
  });
  Paint();
  if (changed_) changed_();
  return popup_->IsOpen();
}

void MenuBar::Closed(std::optional<std::size_t> item) {
  // The index is read before it is reset, and the pop-up is moved away before Paint, which would
  // otherwise still highlight its title.
  const std::size_t menu = openMenu_;
  retired_.push_back(std::move(popup_));
  openMenu_ = SIZE_MAX;
  Paint();
  if (item) model_.Choose(menu, *item);
  // Also a menu closed without a choice changes what the menus show.
  if (changed_) changed_();
}

void MenuBar::OnNativeEvent(const NativeEvent& event) {
  switch (event.kind) {
    case NativeEvent::Kind::kExpose:
      Paint();
      break;
    case NativeEvent::Kind::kButtonDown:
      if (event.button != 1) break;
      for (std::size_t i = 0; i < titles_.size(); ++i) {
        if (event.x >= titles_[i].x && event.x < titles_[i].x + titles_[i].width) {
          OpenMenu(i);
          break;
        }
      }
      break;
    case NativeEvent::Kind::kKeyDown:
      if (keys_) keys_(event);
      break;
    default:
      break;
  }
}

}  // namespace hs
