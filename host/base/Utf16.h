#pragma once
// UTF conversions at the host boundary (UTF-16 host text, UTF-8 and wide text outside).

#include <string>
#include <string_view>

namespace hs {

// Invalid or truncated input becomes U+FFFD; the conversions never fail.
std::u16string Utf8ToU16(std::string_view text);
std::string U16ToUtf8(std::u16string_view text);
std::u16string WideToU16(std::wstring_view text);
std::wstring U16ToWide(std::u16string_view text);

}  // namespace hs
