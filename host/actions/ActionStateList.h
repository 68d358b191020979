#pragma once
// The list of actions whose states the host asks a component to refresh.

#include "host/base/HostIDs.h"
#include "host/base/HostTypes.h"
#include "host/base/PMString.h"

#include <vector>

namespace hs {

enum ActionState : int16 { kActionDisabled = 0, kActionEnabled = 1, kActionEnabledChecked = 3 };

// Each entry holds the host's state before the call; a component changes only what it sets. An
// index outside the list reads as action 0 and state 0, and setting it does nothing.
class ActionStateList {
public:
  struct Entry {
    ActionID action;
    int16 state = kActionEnabled;
    // The menu text a component set (a host string key, translated when the menu shows it).
    PMString text;
    bool textSet = false;
  };

  ActionStateList() = default;
  explicit ActionStateList(std::vector<Entry> entries) : entries_(std::move(entries)) {}
  // Slot 0.
  virtual ~ActionStateList() = default;
  // Slot 1.
  virtual int32 Length() const { return static_cast<int32>(entries_.size()); }
  // Slot 2.
  virtual ActionID GetNthAction(int32 index) const { return Valid(index) ? entries_[index].action : ActionID(); }
  // Slot 3.
  virtual void SetNthActionState(int32 index, int16 state) {
    if (Valid(index)) entries_[index].state = state;
  }
  // Slot 4.
  virtual int16 GetNthActionState(int32 index) const { return Valid(index) ? entries_[index].state : int16(0); }
  // Slot 5.
  virtual void SetNthActionName(int32 index, const PMString& text) {
    if (!Valid(index)) return;
    entries_[index].text = text;
    entries_[index].textSet = true;
  }

  const std::vector<Entry>& Entries() const { return entries_; }

private:
  bool Valid(int32 index) const { return index >= 0 && index < Length(); }
  std::vector<Entry> entries_;
};

}  // namespace hs
