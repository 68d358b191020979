/*
 * Keeps one text per status field and tells observers when one changes. SetHostStatus checks the
 * thread, finds the running HostUI and calls Set, which stores, journals and then notifies.
 */
#include "host/views/HostStatus.h"

#include "host/journal/Journal.h"
#include "host/base/MainThread.h"
#include "host/views/HostUI.h"

namespace hs {

namespace {
// Indexed by StatusField's value, so the order here must follow the enumerators.
const char* const kFieldNames[] = {"server", "user", "connection", "last error", "notice"};
}

void HostStatus::Set(StatusField field, const std::string& text) {
  std::string& value = fields_[static_cast<int>(field)];
  // An unchanged text is neither journaled nor announced, so an observer setting the same text
  // again does not recurse.
  if (value == text) return;
  value = text;
  Journal::Write("status", std::string(kFieldNames[static_cast<int>(field)]) + ": " + text);
  // A copy: an observer may remove itself.
  const auto observers = observers_;
  for (const auto& [number, observer] : observers) observer();
}

const std::string& HostStatus::Get(StatusField field) const { return fields_[static_cast<int>(field)]; }

int HostStatus::AddObserver(Observer observer) {
  observers_.emplace_back(nextObserver_, std::move(observer));
  return nextObserver_++;
}

void HostStatus::RemoveObserver(int number) {
  std::erase_if(observers_, [number](const auto& entry) { return entry.first == number; });
}

void SetHostStatus(StatusField field, const std::string& text) {
  MainThread::Check("SetHostStatus");
  if (HostUI* ui = HostUI::Running()) ui->GetStatus().Set(field, text);
}

}  // namespace hs
