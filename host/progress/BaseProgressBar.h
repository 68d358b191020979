#pragma once
// The base of the host's progress bars.

#include "host/base/HostTypes.h"

#include <chrono>
#include <memory>
#include <string>

namespace hs {

class ProgressWindow;

// A progress bar shown while the object lives; deleting it closes it. Every call is journaled
// ("progress: <kind> ..."). On an interactive host with a display the bar shows as a progress
// window (ProgressWindow) once its work has run for kShowDelay, so short work shows nothing; the
// window is mapped, repainted and its input read at the bar's calls (the work keeps the main
// thread between them), and closed with the bar. Nothing is shown inside a ProgressSuppressor.
// Where the caller allows cancelling, the window's "Cancel" (or Escape, or its close box) sets the
// cancelled state the work asks for with WasCancelled ("progress: <kind> cancelled").
class BaseProgressBar {
public:
  static constexpr std::chrono::milliseconds kShowDelay{300};

  virtual ~BaseProgressBar();
  BaseProgressBar(const BaseProgressBar&) = delete;
  BaseProgressBar& operator=(const BaseProgressBar&) = delete;

  void SetPosition(int32 position);
  // True once the user cancelled (only where cancelling is allowed); reads the window's input.
  bool16 WasCancelled();
  // The progress window (0 while none is shown), for tests.
  uint64 GetWindow() const;

  // For work that began before its bar: the bar's delay counts from that moment.
  void SetOpenedAt(std::chrono::steady_clock::time_point opened) { opened_ = opened; }

  // Whether some bar is alive, and the moment for every live bar to show, repaint and read its
  // window (for work that keeps the main thread between its progress calls). Main thread.
  static bool AnyAlive();
  static void RefreshAll();

protected:
  BaseProgressBar(std::string kind, std::string title, int32 from, int32 to, bool allowCancel);
  void Record(const std::string& what) const;
  // The moment to show, repaint and read the window; called by every call of the bar.
  void Refresh();
  void SetText(std::string text) { text_ = std::move(text); }
  void SetTitle(std::string title) { title_ = std::move(title); }
  void Advance(int32 count) { position_ += count; }

private:
  std::string kind_;
  std::string title_;
  std::string text_;
  int32 from_ = 0;
  int32 to_ = 0;
  int32 position_ = 0;
  bool allowCancel_ = false;
  bool cancelled_ = false;
  std::chrono::steady_clock::time_point opened_;
  std::unique_ptr<ProgressWindow> window_;
};

}  // namespace hs
