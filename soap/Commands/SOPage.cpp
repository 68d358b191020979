/*
 * Binds the base class's generic row readers to the field indexes of a page, so a change of the
 * row layout is followed here by changing numbers only.
 */
#include "soap/Commands/SOPage.h"

#include "soap/Commands/SDObjfuncPage.h"
#include "soap/Commands/SDChannel.h"

bool SOPage::GetObjfuncPage(int i, SDObjfuncPage& out) const
{
  return ReadListRow(30, i, out);
}

int SOPage::GetObjfuncPageCount() const
{
  return GetListCount(30);
}

std::unique_ptr<SOBase> SOPage::GetNestedObject() const
{
  return SOBase::GetNestedObject(32);
}

std::unique_ptr<vys__array> SOPage::CloneAuxDataRows() const
{
  return SOBase::CloneAuxDataRows(37);
}

int SOPage::GetChannelCount()
{
  return SOBase::GetChannelCount(38);
}

// Uses the same index as GetChannelCount, so the count bounds i.
bool SOPage::GetChannel(int i, SDChannel& out)
{
  return SOBase::GetChannel(38, i, out);
}
