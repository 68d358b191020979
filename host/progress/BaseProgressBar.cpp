/*
 * Keeps a progress bar's state and shows it in a window when the work lasts long enough. The
 * constructor enters the bar in a list of live bars and the destructor takes it out. SetPosition,
 * WasCancelled and RefreshAll lead to Refresh, which opens the window, repaints it and reads its
 * cancel state. With no event loop of its own, the bar notices a cancel only at such a call.
 */
#include "host/progress/BaseProgressBar.h"

#include "host/journal/Journal.h"
#include "host/native/NativeWindows.h"
#include "host/native/ProgressWindow.h"
#include "host/progress/ProgressSuppressor.h"
#include "host/events/EventLoop.h"
#include "host/base/MainThread.h"
#include "host/views/HostUI.h"

#include <algorithm>
#include <vector>

namespace hs {

namespace {

// The bars alive, oldest first. Main thread.
std::vector<BaseProgressBar*>& AliveBars() {
  static std::vector<BaseProgressBar*> bars;
  return bars;
}

}  // namespace

BaseProgressBar::BaseProgressBar(std::string kind, std::string title, int32 from, int32 to, bool allowCancel)
    : kind_(std::move(kind)),
      title_(std::move(title)),
      from_(from),
      to_(to),
      position_(from),
      allowCancel_(allowCancel),
      opened_(std::chrono::steady_clock::now()) {
  AliveBars().push_back(this);
}

BaseProgressBar::~BaseProgressBar() {
  std::vector<BaseProgressBar*>& bars = AliveBars();
  // Leaves the list first, so RefreshAll cannot reach a bar that is being destroyed.
  bars.erase(std::remove(bars.begin(), bars.end(), this), bars.end());
  window_.reset();
  Record("close");
}

bool BaseProgressBar::AnyAlive() { return !AliveBars().empty(); }

void BaseProgressBar::RefreshAll() {
  MainThread::Check("BaseProgressBar::RefreshAll");
  // A copy: a refresh reads input, which may not end a bar, but is kept safe all the same.
  const std::vector<BaseProgressBar*> bars = AliveBars();
  for (BaseProgressBar* bar : bars)
    if (std::find(AliveBars().begin(), AliveBars().end(), bar) != AliveBars().end()) bar->Refresh();
}

void BaseProgressBar::SetPosition(int32 position) {
  MainThread::Check("BaseProgressBar::SetPosition");
  // Journaled before Refresh, so a window opening or a cancel that this call brings about is
  // recorded after the move.
  Record("position " + std::to_string(position));
  position_ = position;
  Refresh();
}

bool16 BaseProgressBar::WasCancelled() {
  MainThread::Check("BaseProgressBar::WasCancelled");
  // Reads the input first, so a press since the last call counts at once.
  Refresh();
  return cancelled_ ? kTrue : kFalse;
}

uint64 BaseProgressBar::GetWindow() const { return window_ ? window_->GetWindow() : 0; }

void BaseProgressBar::Refresh() {
  if (!window_) {
    // These conditions only hold back the opening; a window already open is still updated below.
    if (std::chrono::steady_clock::now() - opened_ < kShowDelay || ProgressSuppressor::IsActive()) return;
    EventLoop* loop = EventLoop::Running();
    if (!loop || !loop->IsInteractive()) return;
    HostUI& ui = *HostUI::Running();
    NativeWindows& windows = ui.GetNativeWindows();
    if (!windows.Available()) return;
    auto window = std::make_unique<ProgressWindow>(windows, allowCancel_);
    // On failure window_ stays null, so the next Refresh tries again.
    if (!window->Open(ui.GetOwnerWindow(), title_)) return;
    window_ = std::move(window);
    Record("window " + std::to_string(window_->GetWindow()));
  }
  // Subtracting as doubles avoids int32 overflow on wide ranges. From 10 to 50, position 20 gives
  // 10 / 40 = 0.25; an empty or reversed range gives 0.
  const double span = static_cast<double>(to_) - static_cast<double>(from_);
  const double fraction = span > 0 ? (static_cast<double>(position_) - from_) / span : 0.0;
  window_->Update(title_, text_, fraction);
  // Once set, cancelled_ is never cleared and the window is not asked again, so the cancel is
  // journaled once.
  if (allowCancel_ && !cancelled_ && window_->CancelPressed()) {
    cancelled_ = true;
    Record("cancelled");
  }
}

void BaseProgressBar::Record(const std::string& what) const { Journal::Write("progress", kind_ + " " + what); }

}  // namespace hs
