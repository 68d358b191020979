/*
 * Hands out privileges from slot 2, the list that GetPrivilegeCount counts.
 */
#include "soap/Commands/SDPrivilegeGroup.h"

#include "soap/Commands/SDPrivilege.h"

bool SDPrivilegeGroup::GetPrivilege(int i, SDPrivilege& out) const
{
  return ReadListRow(2, i, out);
}
