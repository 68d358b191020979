/*
 * Reads the record's nested list at field 0, by count and by element.
 */
#include "soap/Commands/SDArrayInfoEI.h"

#include "soap/Commands/SDInfoEI.h"

bool SDArrayInfoEI::GetInfoEI(int i, SDInfoEI& out) const
{
  return ReadListRow(0, i, out);
}

int SDArrayInfoEI::GetInfoEICount() const
{
  return GetListCount(0);
}
