#pragma once
// The host's string: UTF-16 text with a translation flag.

#include "host/base/HostTypes.h"

#include <string>
#include <string_view>

namespace hs {

// Text handed between the plug-ins and the host. A translatable string is a key into the string
// tables of the plug-ins: the host translates it when it shows it (alerts, command names), and
// Translate() does so on demand. An unknown key translates to itself. Strings made from text are
// translatable until SetTranslatable(kFalse).
class PMString {
public:
  PMString() = default;
  PMString(const char* utf8);  // NOLINT: implicit, as the host's API takes literals
  explicit PMString(std::string_view utf8);
  explicit PMString(const std::wstring& text);
  explicit PMString(std::u16string text);

  static PMString FromUTF16(std::u16string text) { return PMString(std::move(text)); }

  const std::u16string& GetUTF16() const { return text_; }
  std::string GetUTF8String() const;
  std::wstring GetWString() const;
  int32 CharCount() const { return static_cast<int32>(text_.size()); }
  bool16 IsEmpty() const { return text_.empty() ? kTrue : kFalse; }
  void Clear() { text_.clear(); }

  void SetTranslatable(bool16 translatable) { translatable_ = translatable != kFalse; }
  bool16 IsTranslatable() const { return translatable_ ? kTrue : kFalse; }
  // Replaces a translatable key with its text from the owning plug-in's string table (the key's
  // "0x<prefix>k" names the plug-in); afterwards the string is no longer translatable.
  void Translate();
  // What Translate asks for a key's text; the running host sets its string tables' lookup for its
  // lifetime. While none is set, a key stays as it is (and is still marked translated).
  using Translator = std::string (*)(const std::string& key);
  static void SetTranslator(Translator translator);
  // The text as the host would show it: translated when translatable, else as it is.
  PMString GetDisplayString() const;

  void Append(const PMString& other) { text_ += other.text_; }
  void Append(std::string_view utf8);
  // Appends the decimal digits of the number.
  void AppendNumber(int32 number);
  // Appends the real in fixed notation with the fewest digits that read back to the same value:
  // "." as the decimal point, no grouping, never an exponent, negative zero as "0"; independent
  // of the process locale. The precision and the two flags are accepted as the host takes them;
  // only precision -1 with both flags false is used. Not-a-number and the infinities append
  // "nan", "inf" and "-inf".
  void AppendNumber(PMReal number, int32 precision, bool16 addTrailingZeros, bool16 roundToPrecision);

  bool16 IsEqual(const PMString& other, bool16 caseSensitive = kTrue) const;
  // True when other occurs at or after startIndex; an empty other is always contained.
  bool16 Contains(const PMString& other, int32 startIndex = 0) const;

  friend bool operator==(const PMString& a, const PMString& b) { return a.text_ == b.text_; }

private:
  std::u16string text_;
  bool translatable_ = true;
};

}  // namespace hs
