#include "host/progress/BusyScope.h"

#include "host/base/MainThread.h"
#include "host/base/PMString.h"
#include "host/idle/HostClock.h"
#include "host/native/NativeWindows.h"
#include "host/progress/BaseProgressBar.h"
#include "host/progress/TaskProgressBar.h"

namespace hs {

namespace {

BusyScope::ToolkitHooks& Hooks() {
  static BusyScope::ToolkitHooks hooks;
  return hooks;
}

// Milliseconds on the host's clock (the steady clock's without a host).
uint64 NowMilliseconds() {
  if (const HostClock* clock = HostClock::Running()) return clock->NowMilliseconds();
  return static_cast<uint64>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count());
}

PMString Untranslatable(const std::string& text) {
  PMString string{std::string_view(text)};
  string.SetTranslatable(kFalse);
  return string;
}

}  // namespace

BusyScope::BusyScope(std::string title, std::string status)
    : title_(std::move(title)),
      status_(std::move(status)),
      start_(std::chrono::steady_clock::now()),
      startMs_(NowMilliseconds()),
      othersShown_(BaseProgressBar::AnyAlive()) {
  MainThread::Check("BusyScope");
}

BusyScope::~BusyScope() {
  if (begun_ && Hooks().end) Hooks().end();
  delete waitingBar_;
}

void BusyScope::Tick() {
  // Short work is left alone: what the user does meanwhile is read after it, as ever.
  const uint64 age = NowMilliseconds() - startMs_;
  if (age < static_cast<uint64>(kQuiet.count())) return;
  if (!waitingBar_ && !othersShown_) {
    waitingBar_ = new TaskProgressBar(Untranslatable(title_), 1, kTrue, kFalse, nullptr, 0);
    waitingBar_->SetOpenedAt(start_);
    waitingBar_->SetTaskStatus(Untranslatable(status_));
  }
  BaseProgressBar::RefreshAll();
  // Until the busy state shows the user has seen no sign of the work: what they type is theirs.
  const bool shown = othersShown_ || age >= static_cast<uint64>(BaseProgressBar::kShowDelay.count());
  (void)NativeDispatchWhileBusy(!shown);
  if (!shown) return;
  const ToolkitHooks& hooks = Hooks();
  if (!begun_) {
    begun_ = true;
    if (hooks.begin) hooks.begin();
  }
  if (hooks.tick) hooks.tick();
}

void BusyScope::SetToolkitHooks(ToolkitHooks hooks) {
  MainThread::Check("BusyScope::SetToolkitHooks");
  Hooks() = std::move(hooks);
}

}  // namespace hs
