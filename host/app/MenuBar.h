#pragma once
// The menu bar along the top of the main window.

#include "host/app/MenuModel.h"
#include "host/base/PMRect.h"
#include "host/native/NativeEvent.h"

#include <functional>
#include <memory>
#include <vector>

namespace hs {

class NativeCanvas;
class NativeWindows;
class PopupMenu;

// A child window of the main window showing the menus' titles. A click on a title refreshes that
// menu's states and opens it (PopupMenu) below the title; choosing an entry runs it through the
// model once the pop-up has closed. Key events go to the key handler (the main window's shortcuts).
class MenuBar : public NativeEventSink {
public:
  using KeyHandler = std::function<void(const NativeEvent&)>;
  // After a menu opened, and after an entry ran.
  using Changed = std::function<void()>;

  MenuBar(NativeWindows& windows, uint64 parent, MenuModel& model, KeyHandler keys, Changed changed);
  ~MenuBar() override;
  MenuBar(const MenuBar&) = delete;
  MenuBar& operator=(const MenuBar&) = delete;

  // The bar's height for the interface font.
  int32 GetHeight() const { return height_; }
  uint64 GetWindow() const { return window_; }
  void SetWidth(int32 width);
  // Rebuilds the titles (plug-ins or palettes changed) and repaints.
  void Update();
  // Opens the menu of that index as a click on its title does; false without it.
  bool OpenMenu(std::size_t menu);
  // The open pop-up, or null.
  const PopupMenu* GetOpenPopup() const { return popup_.get(); }
  std::size_t GetOpenMenu() const { return openMenu_; }
  // The titles and their rectangles in screen pixels, for tests.
  std::vector<std::pair<std::string, PMRect>> GetTitleRects() const;
  void Paint();

  void OnNativeEvent(const NativeEvent& event) override;

private:
  struct Title {
    std::string text;
    int32 x;
    int32 width;
  };
  void Layout();
  void Closed(std::optional<std::size_t> item);

  NativeWindows& windows_;
  MenuModel& model_;
  KeyHandler keys_;
  Changed changed_;
  uint64 window_ = 0;
  std::unique_ptr<NativeCanvas> canvas_;
  std::vector<Title> titles_;
  int32 width_ = 0;
  int32 height_ = 24;
  std::unique_ptr<PopupMenu> popup_;
  // Closed pop-ups, deleted at the next opening by the pointer or a key of the main window (one may
  // still be on the stack when it closes, also when its Left or Right key opens the next menu).
  std::vector<std::unique_ptr<PopupMenu>> retired_;
  bool switching_ = false;
  std::size_t openMenu_ = SIZE_MAX;
};

}  // namespace hs
