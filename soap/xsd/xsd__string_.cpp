// Hand-written members of the wide string item (xsd:string).

#include "common/VyTextUtils.h"
#include "soap/detail/ValueItems.h"

// Holds wide text, so ToString returns a copy without conversion; UTF-8 input enters through
// SetUtf8, which converts it and replaces the earlier value.
xsd__string_::xsd__string_() : __item() {}

xsd__string_::xsd__string_(const std::wstring& value) : __item(value) {}

xsd__anyType* xsd__string_::Clone(struct soap* context) const
{
  return protocol_detail::CloneValueItem(*this, context, soap_new_xsd__string_);
}

std::wstring xsd__string_::ToString() const { return __item; }

void xsd__string_::SetUtf8(const std::string& text) { __item = Utf8ToUtf16(text); }
