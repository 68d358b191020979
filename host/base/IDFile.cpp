/*
 * Converts between wide text and the UTF-8 path an IDFile keeps, and asks the file system whether
 * that path exists.
 */
#include "host/base/IDFile.h"

#include "host/base/PMString.h"
#include "host/base/Utf16.h"

#include <system_error>

namespace hs {

namespace {

std::wstring ToWide(const std::filesystem::path& path) { return U16ToWide(Utf8ToU16(path.native())); }

}  // namespace

IDFile::IDFile(const std::wstring& path) : path_(U16ToUtf8(WideToU16(path))) {}

std::wstring IDFile::GetFullPath() const { return ToWide(path_); }

PMString IDFile::GetFileName() const {
  PMString name(ToWide(path_.filename()));
  // A file name is plain text, so the host must not look it up as a key.
  name.SetTranslatable(kFalse);
  return name;
}

bool16 IDFile::Exists() const {
  if (path_.empty()) return kFalse;
  // With an error code, a failed query yields kFalse instead of throwing.
  std::error_code error;
  return std::filesystem::exists(path_, error) ? kTrue : kFalse;
}

}  // namespace hs
