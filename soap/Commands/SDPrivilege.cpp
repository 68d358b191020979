/*
 * Hands out per-stage states from slot 7, the list that GetStageStateCount counts.
 */
#include "soap/Commands/SDPrivilege.h"

#include "soap/Commands/SDPermisoEtapa.h"

bool SDPrivilege::GetStageState(int i, SDPermisoEtapa& out) const
{
  return ReadListRow(7, i, out);
}
