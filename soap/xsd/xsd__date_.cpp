// Hand-written members of the date item (xsd:date).

#include "common/VyTextUtils.h"
#include "soap/detail/ValueItems.h"

// Keeps the date as the narrow text it was given, unparsed; ToString merely converts that text
// from UTF-8 to wide characters.
xsd__date_::xsd__date_() : __item() {}

xsd__date_::xsd__date_(const std::string& value) : __item(value) {}

xsd__anyType* xsd__date_::Clone(struct soap* context) const
{
  return protocol_detail::CloneValueItem(*this, context, soap_new_xsd__date_);
}

std::wstring xsd__date_::ToString() const { return Utf8ToUtf16(__item); }
