/*
 * Reads two nested lists of the record by fixed index, 3 for tags and 4 for adverts; a list's
 * count and row reader must share their index.
 */
#include "soap/Commands/SDApplyDocPage.h"

#include "soap/Commands/SDReplaceTag.h"
#include "soap/Commands/SDDocPageAd.h"

bool SDApplyDocPage::GetReplaceTag(int i, SDReplaceTag& out) const
{
  return ReadListRow(3, i, out);
}

int SDApplyDocPage::GetReplaceTagCount() const
{
  return GetListCount(3);
}

bool SDApplyDocPage::GetDocPageAd(int i, SDDocPageAd& out) const
{
  return ReadListRow(4, i, out);
}

int SDApplyDocPage::GetDocPageAdCount() const
{
  return GetListCount(4);
}
