// Hand-written members of the float item (xsd:float).

#include "soap/detail/ValueItems.h"

// Holds one float that starts at 0.0f, so a default-constructed item has a defined value; copying
// and formatting go to protocol_detail helpers.
xsd__float_::xsd__float_() : __item(0.0f) {}

xsd__float_::xsd__float_(float value) : __item(value) {}

xsd__anyType* xsd__float_::Clone(struct soap* context) const
{
  return protocol_detail::CloneValueItem(*this, context, soap_new_xsd__float_);
}

std::wstring xsd__float_::ToString() const { return protocol_detail::FormatClassic(__item); }
