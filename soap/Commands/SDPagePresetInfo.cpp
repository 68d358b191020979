/*
 * Takes page ids straight from the nested list in slot 1, without copying it.
 */
#include "soap/Commands/SDPagePresetInfo.h"

int SDPagePresetInfo::GetPageId(int n) const
{
  const vys__array* pages = GetArray(1);
  return pages != nullptr ? pages->GetInt(n) : 0;
}
