/*
 * Points the base class's auxiliary-data copier at field 8 of a document row.
 */
#include "soap/Commands/SODocument.h"

std::unique_ptr<vys__array> SODocument::CloneAuxDataRows() const
{
  return SOBase::CloneAuxDataRows(8);
}
