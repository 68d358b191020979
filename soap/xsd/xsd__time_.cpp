// Hand-written members of the time item (xsd:time).

#include "common/VyTextUtils.h"
#include "soap/detail/ValueItems.h"

// Carries the time as narrow text without checking its format; ToString converts it from UTF-8 and
// changes nothing else.
xsd__time_::xsd__time_() : __item() {}

xsd__time_::xsd__time_(const std::string& value) : __item(value) {}

xsd__anyType* xsd__time_::Clone(struct soap* context) const
{
  return protocol_detail::CloneValueItem(*this, context, soap_new_xsd__time_);
}

std::wstring xsd__time_::ToString() const { return Utf8ToUtf16(__item); }
