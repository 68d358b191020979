#pragma once
// Server object of kind 12: a task.

#include "soap/Commands/SOBase.h"

/**
    The row of a task (kind 12 at 0, id at 1). Fields read by index: 2 observations
    (Task.Observations); 3 int; 4 receiving user id (Task.Receptor, shown by name); 5 int; 6
    assigning user id (Task.Assigner, shown by name); 7 name; 8 text; 9 initial date
    (Task.InitialDate); 10 final date (Task.FinalDate); 11 real initial date (Task.RealInitialDate);
    12 real final date (Task.RealFinalDate); 13 percentage done (Task.RealizationPercent); 14, 15
    int; 16, 17, 18 text; 19 assignation date (Task.AssignationDate); 20 reception date
    (Task.ReceptionDate); 21 confirmation date (Task.ConfirmationDate); 22 response date
    (Task.ResponseDate); 23 name text (Task.NameText); 24 generator (Task.Generator); 25 bool:
    obsolete (Task.Obsolete); 26 accepted (Task.Acepted); 27, 28 int; 29 identity code. All dates
    are date-time texts.
*/
class SOTask : public SOBase
{
 public:
  static constexpr int kKind = 12;

  /// Wraps a row without owning it.
  explicit SOTask(vys__array* row) : SOBase(row) {}
};
