#pragma once
// Record SDPrivilege: one privilege of a user, possibly granted stage by stage.

#include "soap/Commands/SoapData.h"

class SDPermisoEtapa;

/**
    One privilege of a privilege set: 0 privilege id; 3 state, 1 = granted; 6 non-zero when the
    privilege is granted per stage; 7 list of SDPermisoEtapa rows, the per-stage states. The other
    elements are not read.
*/
class SDPrivilege : public SoapData
{
 public:
  static constexpr int kFieldCount = 10;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDPrivilege(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer, without owning it.
  explicit SDPrivilege(vys__array* row) : SoapData(row) {}

  int GetPrivilegeId() const { return GetInt(0); }
  int GetState() const { return GetInt(3); }
  bool IsPerStage() const { return GetInt(6) != 0; }
  /// Number of per-stage states; 0 when element 7 holds no list.
  int GetStageStateCount() const { return GetListCount(7); }
  /// Per-stage state i: `out` shares a row of a context, owns a copy of a heap row. False, `out`
  /// unchanged, when the list or the row is missing.
  bool GetStageState(int i, SDPermisoEtapa& out) const;
};
