/*
 * Points the base class's nested-object reader at field 14 of an instance group row.
 */
#include "soap/Commands/SOInstanceGroup.h"

std::unique_ptr<SOBase> SOInstanceGroup::GetNestedObject() const
{
  return SOBase::GetNestedObject(14);
}
