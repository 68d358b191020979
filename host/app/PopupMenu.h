#pragma once
// An open menu: a pop-up window under its title, holding the pointer and keyboard until it closes.

#include "host/app/MenuModel.h"
#include "host/base/PMRect.h"
#include "host/native/NativeEvent.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace hs {

class NativeCanvas;
class NativeWindows;

// Shows the (refreshed) menu's entries at the screen position: the pointer over an entry
// highlights it, releasing a button on an enabled entry chooses it, Escape or a click outside
// closes the menu. The keys work it too: Down and Up move the highlight among the enabled entries,
// Return chooses the highlighted one, Left and Right close the menu and ask for the menu beside it
// (SetSwitch). Disabled entries are grey, checked ones carry a check mark, shortcuts stand at
// the right and separators between groups. The window and its grab end before the done callback
// runs, with the chosen entry's index in the menu (nullopt: closed without a choice); the callback
// may destroy the pop-up.
class PopupMenu : public NativeEventSink {
public:
  using Done = std::function<void(std::optional<std::size_t> item)>;

  PopupMenu(NativeWindows& windows, const MenuModel::Menu& menu, int32 screenX, int32 screenY, uint64 owner, Done done);
  ~PopupMenu() override;
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;

  bool IsOpen() const { return window_ != 0; }
  uint64 GetWindow() const { return window_; }
  // Closes without a choice (the done callback runs).
  void Cancel() { Finish(std::nullopt); }
  // Left (-1) or Right (+1) closed the menu without a choice: the owner opens the menu beside it.
  // Called after the done callback.
  using Switch = std::function<void(int direction)>;
  void SetSwitch(Switch onSwitch) { switch_ = std::move(onSwitch); }
  // The entries shown and their rectangles in screen pixels, for tests: (index in the menu, rect).
  std::vector<std::pair<std::size_t, PMRect>> GetRowRects() const;

  void OnNativeEvent(const NativeEvent& event) override;

private:
  struct Row {
    std::size_t item;
    int32 y;
    int32 height;
  };
  void Layout();
  void Paint();
  std::optional<std::size_t> RowAt(int32 x, int32 y) const;
  void Finish(std::optional<std::size_t> item);
  // The highlight to the next enabled entry in the direction (wrapping).
  void MoveHighlight(int direction);

  NativeWindows& windows_;
  MenuModel::Menu menu_;
  Done done_;
  Switch switch_;
  uint64 window_ = 0;
  std::unique_ptr<NativeCanvas> canvas_;
  std::vector<Row> rows_;
  int32 x_ = 0;
  int32 y_ = 0;
  int32 width_ = 0;
  int32 height_ = 0;
  int32 shortcutX_ = 0;
  std::optional<std::size_t> hover_;
};

}  // namespace hs
