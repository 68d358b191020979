/*
 * Reads ids from two separate int lists, in slots 4 and 5, giving 0 when the list is missing.
 */
#include "soap/Commands/SODepartment.h"

int SODepartment::GetIdFromList4(int i) const
{
  const vys__array* list = GetArray(4);
  return list != nullptr ? list->GetInt(i) : 0;
}

int SODepartment::GetIdFromList5(int i) const
{
  const vys__array* list = GetArray(5);
  return list != nullptr ? list->GetInt(i) : 0;
}
