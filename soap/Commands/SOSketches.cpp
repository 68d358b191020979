/*
 * Reads the page geometries of a sketch; an index below the count still fails when that item is
 * not a row.
 */
#include "soap/Commands/SOSketches.h"

#include "soap/Commands/SDSketchPageGeometry.h"

bool SOSketches::GetPageGeometry(int i, SDSketchPageGeometry& out) const
{
  return ReadListRow(6, i, out);
}

int SOSketches::GetPageGeometryCount() const
{
  return GetListCount(6);
}
