/*
 * Keeps text as UTF-16 and converts at the edges, so UTF-8 and wide input meet in one form for
 * comparing and searching. Translation goes through one process-wide function pointer and happens
 * at most once per string, because the flag is cleared afterwards.
 */
#include "host/base/PMString.h"

#include "host/base/Utf16.h"

#include <charconv>
#include <cwctype>

namespace hs {

PMString::PMString(const char* utf8) : text_(utf8 ? Utf8ToU16(utf8) : std::u16string()) {}

PMString::PMString(std::string_view utf8) : text_(Utf8ToU16(utf8)) {}

PMString::PMString(const std::wstring& text) : text_(WideToU16(text)) {}

PMString::PMString(std::u16string text) : text_(std::move(text)) {}

std::string PMString::GetUTF8String() const { return U16ToUtf8(text_); }

std::wstring PMString::GetWString() const { return U16ToWide(text_); }

namespace {
PMString::Translator gTranslator = nullptr;
}  // namespace

void PMString::SetTranslator(Translator translator) { gTranslator = translator; }

void PMString::Translate() {
  if (!translatable_) return;
  if (gTranslator) text_ = Utf8ToU16(gTranslator(U16ToUtf8(text_)));
  translatable_ = false;
}

PMString PMString::GetDisplayString() const {
  // Translating a copy leaves the key in this string, so it can still be translated later.
  PMString copy(*this);
  copy.Translate();
  return copy;
}

void PMString::Append(std::string_view utf8) { text_ += Utf8ToU16(utf8); }

void PMString::AppendNumber(int32 number) { Append(std::to_string(number)); }

void PMString::AppendNumber(PMReal number, int32, bool16, bool16) {
  // Negative zero compares equal to 0.0, so this assignment drops its sign; without it to_chars
  // would write "-0".
  if (number == 0.0) number = 0.0;  // -0 is written as 0
  // The longest fixed form of a double (about 1.8e308, or 5e-324 with its 750-odd digits) fits.
  char digits[1100];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, number, std::chars_format::fixed);
  if (error != std::errc()) return;
  Append(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

bool16 PMString::IsEqual(const PMString& other, bool16 caseSensitive) const {
  if (caseSensitive) return text_ == other.text_ ? kTrue : kFalse;
  // Folding goes unit by unit, so strings of different length cannot match.
  if (text_.size() != other.text_.size()) return kFalse;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    if (std::towlower(static_cast<wint_t>(text_[i])) != std::towlower(static_cast<wint_t>(other.text_[i]))) return kFalse;
  }
  return kTrue;
}

bool16 PMString::Contains(const PMString& other, int32 startIndex) const {
  if (startIndex < 0) startIndex = 0;
  // Past the end only an empty string counts as contained: with "abc", a start of 3 still reaches
  // find, a start of 4 does not.
  if (static_cast<std::size_t>(startIndex) > text_.size()) return other.text_.empty() ? kTrue : kFalse;
  return text_.find(other.text_, static_cast<std::size_t>(startIndex)) != std::u16string::npos ? kTrue : kFalse;
}

}  // namespace hs
