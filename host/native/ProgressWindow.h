#pragma once
// A progress bar shown as a window of the host's own.

#include "host/base/HostTypes.h"
#include "host/native/NativeButton.h"
#include "host/native/NativeEvent.h"

#include <string>

namespace hs {

class NativeWindows;

// A dialog window (transient for the owner, else centred on the screen; a second one open at the
// same time stands below the first) with the title in bold, the task's text, a bar and, when the
// caller allows it, a "Cancel" button (Escape and the close box cancel too). The work runs on the
// main thread and keeps it, so the window is repainted and its own input read at the progress
// calls (Update): only its events are taken from the connection, the other windows' wait for the
// main loop. Main thread only.
class ProgressWindow final : public NativeEventSink {
public:
  ProgressWindow(NativeWindows& windows, bool allowCancel);
  ~ProgressWindow() override;
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

  // Creates and maps the window; false when the host has no display.
  bool Open(uint64 owner, const std::string& title);
  // Takes the state shown (fraction 0..1), reads the window's input and repaints when the texts
  // changed or the bar moved a visible step (and after an exposure).
  void Update(const std::string& title, const std::string& text, double fraction);
  bool CancelPressed() const { return cancelPressed_; }
  uint64 GetWindow() const { return window_; }

  void OnNativeEvent(const NativeEvent& event) override;

private:
  void ReadOwnEvents();
  void Paint();

  NativeWindows& windows_;
  bool allowCancel_;
  uint64 window_ = 0;
  int32 width_ = 0;
  int32 height_ = 0;
  int32 slot_ = -1;
  std::string title_;
  std::string text_;
  double fraction_ = 0;
  NativeButton cancel_;
  bool cancelArmed_ = false;
  bool cancelPressed_ = false;
  bool dirty_ = true;
  bool exposed_ = false;
  double paintedFraction_ = 0;
};

}  // namespace hs
