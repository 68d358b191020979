// Hand-written members of the double item (xsd:double).

#include "soap/detail/ValueItems.h"

// Wraps one double, zero by default; Clone passes the type's own soap_new function to
// CloneValueItem, and ToString leaves formatting to FormatClassic.
xsd__double_::xsd__double_() : __item(0.0) {}

xsd__double_::xsd__double_(double value) : __item(value) {}

xsd__anyType* xsd__double_::Clone(struct soap* context) const
{
  return protocol_detail::CloneValueItem(*this, context, soap_new_xsd__double_);
}

std::wstring xsd__double_::ToString() const { return protocol_detail::FormatClassic(__item); }
