/*
 * Binds the base class's generic row readers to the fields of an editorial item: the SDObjfuncEi
 * list at 25, auxiliary data at 27, channels at 28.
 */
#include "soap/Commands/SOInfEntity.h"

#include "soap/Commands/SDObjfuncEi.h"
#include "soap/Commands/SDChannel.h"

bool SOInfEntity::GetObjfuncEi(int i, SDObjfuncEi& out) const
{
  return ReadListRow(25, i, out);
}

int SOInfEntity::GetObjfuncEiCount() const
{
  return GetListCount(25);
}

std::unique_ptr<vys__array> SOInfEntity::CloneAuxDataRows() const
{
  return SOBase::CloneAuxDataRows(27);
}

// Not const, because the base call may add an empty channel list to the row.
int SOInfEntity::GetChannelCount()
{
  return SOBase::GetChannelCount(28);
}

bool SOInfEntity::GetChannel(int i, SDChannel& out)
{
  return SOBase::GetChannel(28, i, out);
}
