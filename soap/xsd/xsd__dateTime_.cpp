// Hand-written members of the date-time item (xsd:dateTime).

#include "common/VyTextUtils.h"
#include "soap/detail/ValueItems.h"

// Keeps a date-time as plain text, empty by default; nothing here parses or checks it, and
// ToString only widens it from UTF-8.
xsd__dateTime_::xsd__dateTime_() : __item() {}

xsd__dateTime_::xsd__dateTime_(const std::string& value) : __item(value) {}

xsd__anyType* xsd__dateTime_::Clone(struct soap* context) const
{
  return protocol_detail::CloneValueItem(*this, context, soap_new_xsd__dateTime_);
}

std::wstring xsd__dateTime_::ToString() const { return Utf8ToUtf16(__item); }
