#include "host/progress/BaseProgressBar.h"

#include "host/journal/Journal.h"
#include "host/runtime/MainThread.h"

namespace hs {

BaseProgressBar::~BaseProgressBar() { Record("close"); }

void BaseProgressBar::SetPosition(int32 position) {
  MainThread::Check("BaseProgressBar::SetPosition");
  Record("position " + std::to_string(position));
}

void BaseProgressBar::Record(const std::string& what) const { Journal::Write("progress", kind_ + " " + what); }

}  // namespace hs
