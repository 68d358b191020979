/*
 * Takes a PMString's UTF-16 as it stands, leaving a key untranslated, and converts to wide or
 * UTF-8 text on request.
 */
#include "host/base/WideString.h"

#include "host/base/PMString.h"
#include "host/base/Utf16.h"

namespace hs {

WideString::WideString(const PMString& text) : text_(text.GetUTF16()) {}

WideString::WideString(const std::wstring& text) : text_(WideToU16(text)) {}

std::wstring WideString::GetWString() const { return U16ToWide(text_); }

std::string WideString::GetUTF8String() const { return U16ToUtf8(text_); }

}  // namespace hs
