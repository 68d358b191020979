#pragma once
// Record SDPermisoEtapa: the state of one privilege at one workflow stage.

#include "soap/Commands/SoapData.h"

/**
    One per-stage state of a privilege granted per stage: 0 stage id; 1 state, 1 = granted; 2 to 4
    are not read.
*/
class SDPermisoEtapa : public SoapData
{
 public:
  static constexpr int kFieldCount = 5;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDPermisoEtapa(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer, without owning it.
  explicit SDPermisoEtapa(vys__array* row) : SoapData(row) {}

  int GetStageId() const { return GetInt(0); }
  int GetState() const { return GetInt(1); }
};
