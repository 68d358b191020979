#pragma once
// The host's plain UTF-16 string (no translation).

#include "host/base/HostTypes.h"

#include <string>

namespace hs {

class PMString;

// UTF-16 text as the host's text models hand it out.
class WideString {
public:
  WideString() = default;
  explicit WideString(const PMString& text);
  explicit WideString(const std::wstring& text);
  explicit WideString(std::u16string text) : text_(std::move(text)) {}

  const std::u16string& GetUTF16() const { return text_; }
  std::wstring GetWString() const;
  std::string GetUTF8String() const;
  int32 CharCount() const { return static_cast<int32>(text_.size()); }
  bool IsEmpty() const { return text_.empty(); }
  void Append(char16_t c) { text_ += c; }

  friend bool operator==(const WideString&, const WideString&) = default;

private:
  std::u16string text_;
};

}  // namespace hs
