/*
 * Turns rows of nested lists into server objects: the caller's slot number picks the list, and
 * SOBase::CreateFromRow picks the class from the row's kind.
 */
#include "soap/Commands/SDUpdateGroup.h"

#include "soap/Commands/SOBase.h"

std::unique_ptr<SOBase> SDUpdateGroup::GetObject(int k, int i) const
{
  const vys__array* list = GetArray(k);
  // The object borrows its row, so it must not outlive the data that holds this list.
  return list != nullptr ? SOBase::CreateFromRow(list->GetArray(i)) : nullptr;
}

int SDUpdateGroup::GetObjectCount(int k) const
{
  return GetListCount(k);
}
