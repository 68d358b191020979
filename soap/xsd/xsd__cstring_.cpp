// Hand-written members of the narrow string item (xsd:cstring).

#include "common/VyTextUtils.h"
#include "soap/detail/ValueItems.h"

// Holds narrow text, empty by default; cloning uses the shared value-item helper, and ToString
// reads the bytes as UTF-8 to give wide text.
xsd__cstring_::xsd__cstring_() : __item() {}

xsd__cstring_::xsd__cstring_(const std::string& value) : __item(value) {}

xsd__anyType* xsd__cstring_::Clone(struct soap* context) const
{
  return protocol_detail::CloneValueItem(*this, context, soap_new_xsd__cstring_);
}

std::wstring xsd__cstring_::ToString() const { return Utf8ToUtf16(__item); }
