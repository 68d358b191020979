#pragma once
// What an active-selection observer is told about a change.

#include "host/base/HostTypes.h"

#include <set>
#include <utility>

namespace hs {

// Handed to ActiveSelectionObserver::OnSelectionChanged and OnSelectionAttributeChanged; valid
// during the call only.
class SelectionMessage {
public:
  enum class Type { kSelectionChanged, kAttributeChanged };

  SelectionMessage(Type type, std::set<uint32> affectedSuites) : type_(type), affected_(std::move(affectedSuites)) {}
  virtual ~SelectionMessage() = default;

  virtual Type GetType() const { return type_; }
  // For an attribute change: true when a command changed what the suite under iid describes (text
  // commands on the selected story affect the text suite 0xC1A33, commands on selected page items
  // the item suite 0xC1A38). False for a selection change.
  virtual bool16 WasSuiteAffected(PMIID iid) const { return affected_.count(iid.Get()) ? kTrue : kFalse; }

private:
  Type type_;
  std::set<uint32> affected_;
};

}  // namespace hs
