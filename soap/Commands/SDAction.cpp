/*
 * Reads the nested list in field 4, so both methods must use the same index.
 */
#include "soap/Commands/SDAction.h"

#include "soap/Commands/SDCEPageStageRel.h"

bool SDAction::GetPageStageRel(int i, SDCEPageStageRel& out) const
{
  return ReadListRow(4, i, out);
}

int SDAction::GetPageStageRelCount() const
{
  return GetListCount(4);
}
