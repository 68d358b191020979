/*
 * Reads the page and editorial-item lists of a document record and guards its name fields.
 */
#include "soap/Commands/SDInfoDoc.h"

#include "common/VyFileUtils.h"

#include "soap/Commands/SDInfoPages.h"
#include "soap/Commands/SDInfoEI.h"

bool SDInfoDoc::GetInfoPage(int i, SDInfoPages& out) const
{
  return ReadListRow(7, i, out);
}

int SDInfoDoc::GetInfoPageCount() const
{
  return GetListCount(7);
}

bool SDInfoDoc::GetInfoEI(int i, SDInfoEI& out) const
{
  return ReadListRow(8, i, out);
}

int SDInfoDoc::GetInfoEICount() const
{
  return GetListCount(8);
}

std::wstring SDInfoDoc::GetStringField4() const
{
  std::wstring name = GetString(4);
  // A refused name comes back empty, just like an absent one.
  return IsPlainFileName(name) ? name : std::wstring();
}

void SDInfoDoc::SetStringField2(const std::wstring& name)
{
  SetString(2, name);
  // Without a row there is no attachment to look up, and the next line would dereference null.
  if (GetRow() == nullptr)
    return;
  // The attachment carries its own name, which must follow field 2.
  if (vys__attachedDataFile* attached = GetRow()->GetAttachedFile(5))
    attached->SetName(name);
}
