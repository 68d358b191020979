#pragma once
// A small window asking for a file path (File ▸ Open…, Save As…).

#include "host/native/NativeEvent.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace hs {

class NativeCanvas;
class NativeWindows;

// A dialog window with a prompt and one text field: typing edits the path, Return answers it,
// Escape or the window's close button cancels. Not modal: the answer callback runs once, after
// the window is gone, with the path (nullopt: cancelled); it may destroy the dialog.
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

private:
  void Paint();
  void Finish(std::optional<std::string> path);

  NativeWindows& windows_;
  std::string prompt_;
  std::string text_;
  Answer answer_;
  uint64 window_ = 0;
  std::unique_ptr<NativeCanvas> canvas_;
  int32 width_ = 520;
  int32 height_ = 110;
};

}  // namespace hs
