/*
 * Reads the nested name rows in slot 4; the reader and the count must use the same slot.
 */
#include "soap/Commands/SDObjFuncType.h"

#include "soap/Commands/SDObjFuncName.h"

bool SDObjFuncType::GetObjFuncName(int i, SDObjFuncName& out) const
{
  return ReadListRow(4, i, out);
}

int SDObjFuncType::GetObjFuncNameCount() const
{
  return GetListCount(4);
}
