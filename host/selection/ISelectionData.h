#pragma once
// The state of one document's selection (host-internal).

#include "host/objects/IPMUnknown.h"
#include "host/selection/SelectionIDs.h"
#include "host/selection/SelectionState.h"

namespace hs {

// On the abstract selection, which the active selections make for one document and keep while the
// document is open. It owns the concrete selections of its kinds.
class ISelectionData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISELECTIONDATA;

  virtual void Init(IDataBase* db) = 0;
  virtual IDataBase* GetDataBase() const = 0;
  virtual const SelectionState& Get() const = 0;
  // Replaces the state; a change is reported to the active selections (which tell the observers
  // when the document is in front).
  virtual void Set(const SelectionState& state) = 0;
  // The concrete selection (boss) of the kind, without a reference; null for kNone.
  virtual IPMUnknown* GetConcreteSelection(SelectionState::Kind kind) const = 0;
};

// On a concrete selection: the abstract selection that owns it.
class ISelectionOwner : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISELECTIONOWNER;

  virtual void SetOwner(ISelectionData* owner, SelectionState::Kind kind) = 0;
  // Null once the owner is gone.
  virtual ISelectionData* GetOwner() const = 0;
  virtual SelectionState::Kind GetKind() const = 0;
};

}  // namespace hs
