#pragma once
// A small window asking for a file path (File ▸ Open…, Save As…).

#include "host/native/NativeEvent.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace hs {

class NativeCanvas;
class NativeWindows;

// A dialog window with a prompt and one text field: typing edits the path, Return answers it,
// Escape or the window's close button cancels. The field opens with its whole text selected, so a
// typed path takes its place; Ctrl+A selects all, Left/Right/Home/End move the caret (with Shift
// they select), BackSpace and Delete take the selection or a character, and the pointer places the
// caret or drags a selection. Not modal: the answer callback runs once, after the window is gone,
// with the path (nullopt: cancelled); it may destroy the dialog.
class PathDialog : public NativeEventSink {
public:
  using Answer = std::function<void(std::optional<std::string> path)>;

  PathDialog(NativeWindows& windows, uint64 owner, const std::string& title, const std::string& prompt,
             const std::string& initial, Answer answer);
  ~PathDialog() override;
  PathDialog(const PathDialog&) = delete;
  PathDialog& operator=(const PathDialog&) = delete;

  uint64 GetWindow() const { return window_; }
  void OnNativeEvent(const NativeEvent& event) override;

  // The field's text, and the selection as byte offsets (anchor and caret; equal: none).
  const std::string& GetText() const { return text_; }
  std::size_t GetSelectionAnchor() const { return anchor_; }
  std::size_t GetCaret() const { return caret_; }

private:
  void Paint();
  void Finish(std::optional<std::string> path);
  void Key(const NativeEvent& event);
  // Replaces the selection with the text (empty: deletes it).
  void ReplaceSelection(const std::string& text);
  // The byte offset in the text nearest to the field's x coordinate.
  std::size_t OffsetAt(int32 x) const;
  int32 FieldTop() const;

  NativeWindows& windows_;
  std::string prompt_;
  std::string text_;
  std::size_t anchor_ = 0;
  std::size_t caret_ = 0;
  // The first byte the field shows (a long path scrolls to keep the caret in sight).
  std::size_t scroll_ = 0;
  bool dragging_ = false;
  Answer answer_;
  uint64 window_ = 0;
  std::unique_ptr<NativeCanvas> canvas_;
  int32 width_ = 520;
  int32 height_ = 110;
};

}  // namespace hs
