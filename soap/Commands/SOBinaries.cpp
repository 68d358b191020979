/*
 * Makes the protected copy helper of SOBase public for slot 7.
 */
#include "soap/Commands/SOBinaries.h"

std::unique_ptr<vys__array> SOBinaries::CloneAuxDataRows() const
{
  // The qualifier is required, since this class's method of the same name hides the inherited one.
  return SOBase::CloneAuxDataRows(7);
}
