/*
 * Points the base class's auxiliary-data copier at field 8 of a library row.
 */
#include "soap/Commands/SOLibrary.h"

std::unique_ptr<vys__array> SOLibrary::CloneAuxDataRows() const
{
  return SOBase::CloneAuxDataRows(8);
}
