#include "host/base/FileUtils.h"

#include <system_error>

namespace hs {

namespace {

bool IsUnreservedPathChar(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '-': case '.': case '_': case '~': case '/':
      return true;
    default:
      return false;
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string FileUtils::PercentEncodePath(const std::string& utf8Path) {
  static const char* const kDigits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : utf8Path) {
    if (IsUnreservedPathChar(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kDigits[c >> 4];
      out += kDigits[c & 0xF];
    }
  }
  return out;
}

std::string FileUtils::PercentDecode(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      int high = HexDigit(text[i + 1]);
      int low = HexDigit(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

PMString FileUtils::SysFileToFileURL(const IDFile& file) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(file.GetPath(), error);
  if (error) absolute = file.GetPath();
  const std::u8string path = absolute.generic_u8string();
  const std::string utf8Path(path.begin(), path.end());
  PMString url(std::string_view("file://" + PercentEncodePath(utf8Path)));
  url.SetTranslatable(kFalse);
  return url;
}

}  // namespace hs
