/*
 * Reads and extends the filter's nested line list; all three methods must address the same field,
 * 6.
 */
#include "soap/Commands/SDFilter.h"

#include "soap/Commands/SDDefFilter.h"

bool SDFilter::GetLine(int i, SDDefFilter& out) const
{
  return ReadListRow(6, i, out);
}

int SDFilter::GetLineCount() const
{
  return GetListCount(6);
}

void SDFilter::AddLine(SDDefFilter& line)
{
  AppendListRow(6, line);
}
