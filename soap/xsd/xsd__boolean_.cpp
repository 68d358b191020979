// Hand-written members of the bool item (xsd:boolean).

#include "soap/detail/ValueItems.h"

// Holds a bool, false by default; cloning goes through the shared value-item helper, and ToString
// formats the value as text.
xsd__boolean_::xsd__boolean_() : __item(false) {}

xsd__boolean_::xsd__boolean_(bool value) : __item(value) {}

xsd__anyType* xsd__boolean_::Clone(struct soap* context) const
{
  return protocol_detail::CloneValueItem(*this, context, soap_new_xsd__boolean_);
}

std::wstring xsd__boolean_::ToString() const { return protocol_detail::FormatClassic(__item); }
