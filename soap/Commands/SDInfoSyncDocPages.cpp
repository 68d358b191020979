/*
 * Reads the preset list at field 14 and stores the page side as a code.
 */
#include "soap/Commands/SDInfoSyncDocPages.h"

#include "soap/Commands/SDPresetInfo.h"
#include "soap/Commands/detail/PageSide.h"

bool SDInfoSyncDocPages::GetPreset(int i, SDPresetInfo& out) const
{
  return ReadListRow(14, i, out);
}

int SDInfoSyncDocPages::GetPresetCount() const
{
  return GetListCount(14);
}

void SDInfoSyncDocPages::SetPageSide(int position)
{
  // Same mapping as in SDInfoPages, but stored at 18 instead of 17: position 2 gives 3.
  SetInt(18, PageSideCode(position));
}
