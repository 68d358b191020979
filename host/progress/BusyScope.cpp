#include "host/progress/BusyScope.h"

#include "host/base/PMString.h"
#include "host/native/NativeWindows.h"
#include "host/progress/BaseProgressBar.h"
#include "host/progress/TaskProgressBar.h"
#include "host/base/MainThread.h"

namespace hs {

namespace {

BusyScope::ToolkitHooks& Hooks() {
  static BusyScope::ToolkitHooks hooks;
  return hooks;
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
      othersShown_(BaseProgressBar::AnyAlive()) {
  MainThread::Check("BusyScope");
}

BusyScope::~BusyScope() {
  if (begun_ && Hooks().end) Hooks().end();
  delete waitingBar_;
}

void BusyScope::Tick() {
  // Short work is left alone: what the user does meanwhile is read after it, as ever.
  if (std::chrono::steady_clock::now() - start_ < kQuiet) return;
  if (!waitingBar_ && !othersShown_) {
    waitingBar_ = new TaskProgressBar(Untranslatable(title_), 1, kTrue, kFalse, nullptr, 0);
    waitingBar_->SetOpenedAt(start_);
    waitingBar_->SetTaskStatus(Untranslatable(status_));
  }
  BaseProgressBar::RefreshAll();
  (void)NativeDispatchWhileBusy();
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
