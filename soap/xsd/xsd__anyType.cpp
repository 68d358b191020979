// Hand-written members of the polymorphic base of the value items.

#include "soapH.h"

xsd__anyType* xsd__anyType::Clone(struct soap* context) const
{
  return soap_new_xsd__anyType(context);
}

std::wstring xsd__anyType::ToString() const { return {}; }

bool xsd__anyType::IsEmpty() const { return false; }
