#include "host/base/URI.h"

#include "host/base/FileUtils.h"
#include "host/base/PMString.h"
#include "host/base/Utf16.h"

namespace hs {

URI URI::FromFile(const IDFile& file) { return URI(FileUtils::SysFileToFileURL(file).GetUTF8String()); }

WideString URI::GetComponent(int32 component) const {
  // scheme ":" ["//" authority] path ["?" query] ["#" fragment]
  std::string rest = text_;
  std::string scheme, authority, path, query, fragment;
  // The fragment goes first, since it may itself hold a "?".
  if (auto hash = rest.find('#'); hash != std::string::npos) {
    fragment = rest.substr(hash + 1);
    rest.resize(hash);
  }
  if (auto question = rest.find('?'); question != std::string::npos) {
    query = rest.substr(question + 1);
    rest.resize(question);
  }
  // A colon after the first slash belongs to the path. With no slash, find returns npos, which
  // exceeds any colon position.
  if (auto colon = rest.find(':'); colon != std::string::npos && rest.find('/') > colon) {
    scheme = rest.substr(0, colon);
    rest.erase(0, colon + 1);
  }
  if (rest.rfind("//", 0) == 0) {
    auto slash = rest.find('/', 2);
    authority = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
    rest = slash == std::string::npos ? std::string() : rest.substr(slash);
  }
  path = rest;
  const std::string* chosen = nullptr;
  switch (component) {
    case kScheme: chosen = &scheme; break;
    case kAuthority: chosen = &authority; break;
    case kPath: chosen = &path; break;
    case kQuery: chosen = &query; break;
    case kFragment: chosen = &fragment; break;
    default: return WideString();
  }
  // Decoding waits until after the split, so an encoded "#" or "/" is not taken for a delimiter.
  return WideString(Utf8ToU16(FileUtils::PercentDecode(*chosen)));
}

}  // namespace hs
