// Hand-written members of the int item (xsd:int).

#include "soap/detail/ValueItems.h"

// Holds one int, zero unless a value is given; Clone and ToString delegate to the shared helpers
// in protocol_detail.
xsd__int_::xsd__int_() : __item(0) {}

xsd__int_::xsd__int_(int value) : __item(value) {}

xsd__anyType* xsd__int_::Clone(struct soap* context) const
{
  return protocol_detail::CloneValueItem(*this, context, soap_new_xsd__int_);
}

std::wstring xsd__int_::ToString() const { return protocol_detail::FormatClassic(__item); }
