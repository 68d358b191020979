/*
 * Binds the base class's generic row readers to the field indexes of a publication instance; the
 * reading itself is done in SOBase.
 */
#include "soap/Commands/SOPubInstance.h"

#include "soap/Commands/SDPageStageInfo.h"
#include "soap/Commands/SDChannel.h"

bool SOPubInstance::GetPageStageInfo(int i, SDPageStageInfo& out) const
{
  return ReadListRow(23, i, out);
}

int SOPubInstance::GetPageStageInfoCount() const
{
  return GetListCount(23);
}

std::unique_ptr<SOBase> SOPubInstance::GetNestedObject() const
{
  return SOBase::GetNestedObject(28);
}

// The index belongs to this kind of row: auxiliary data stands at 16 here, but at 25 in a function
// object and 37 in a page.
std::unique_ptr<vys__array> SOPubInstance::CloneAuxDataRows() const
{
  return SOBase::CloneAuxDataRows(16);
}

int SOPubInstance::GetChannelCount()
{
  return SOBase::GetChannelCount(27);
}

bool SOPubInstance::GetChannel(int i, SDChannel& out)
{
  return SOBase::GetChannel(27, i, out);
}
