/*
 * Reads the SDPubField list of an advert; both methods must name the same index, 10.
 */
#include "soap/Commands/SOPublicity.h"

#include "soap/Commands/SDPubField.h"

bool SOPublicity::GetPubField(int i, SDPubField& out) const
{
  return ReadListRow(10, i, out);
}

int SOPublicity::GetPubFieldCount() const
{
  return GetListCount(10);
}
