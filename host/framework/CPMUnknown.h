#pragma once
// The base of every implementation the host creates on a boss.

#include "host/base/UIDRef.h"
#include "host/objects/IPMUnknown.h"
#include "host/objects/ObjectModel.h"

namespace hs {

class IDataBase;

// Implements I on a boss: QueryInterface, AddRef and Release go to the boss, whose reference
// count covers all its interfaces. The constructor takes the boss the host creates the
// implementation on. PreDirty must be called before every change of a persistent
// implementation's data (the host then snapshots it for undo and marks the database changed).
template <class I>
class CPMUnknown : public I {
public:
  explicit CPMUnknown(IPMUnknown* boss) : fBoss(boss) {}

  IPMUnknown* QueryInterface(PMIID iid) const override { return fBoss->QueryInterface(iid); }
  void AddRef() const override { fBoss->AddRef(); }
  void Release() const override { fBoss->Release(); }

  void PreDirty() { PreDirtyImplementation(fBoss, this); }
  // Before an edit the implementation records for undo itself (see RecordedEdit).
  void PreDirty(const RecordedEditMaker& edit) { PreDirtyImplementation(fBoss, this, edit); }
  UIDRef GetUIDRef() const { return hs::GetUIDRef(fBoss); }
  IDataBase* GetDataBase() const { return hs::GetDataBase(fBoss); }
  IPMUnknown* GetBoss() const { return fBoss; }

protected:
  IPMUnknown* fBoss;
};

}  // namespace hs
