/*
 * Binds the base class's generic row readers to the field indexes of a function object; each count
 * must name the same index as its element reader.
 */
#include "soap/Commands/SOObjFuncReal.h"

#include "soap/Commands/SDPageStageInfo.h"
#include "soap/Commands/SDChannel.h"

bool SOObjFuncReal::GetPageStageInfo(int i, SDPageStageInfo& out) const
{
  return ReadListRow(28, i, out);
}

int SOObjFuncReal::GetPageStageInfoCount() const
{
  return GetListCount(28);
}

std::unique_ptr<SOBase> SOObjFuncReal::GetNestedObject() const
{
  // The SOBase:: prefix is needed: this class's own GetNestedObject() hides the base overload that
  // takes an index.
  return SOBase::GetNestedObject(24);
}

std::unique_ptr<vys__array> SOObjFuncReal::CloneAuxDataRows() const
{
  return SOBase::CloneAuxDataRows(25);
}

int SOObjFuncReal::GetChannelCount()
{
  return SOBase::GetChannelCount(30);
}

bool SOObjFuncReal::GetChannel(int i, SDChannel& out)
{
  return SOBase::GetChannel(30, i, out);
}
