#include "host/base/IDFile.h"

#include "host/base/PMString.h"

#include <system_error>

namespace hs {

PMString IDFile::GetFileName() const {
  PMString name(path_.filename().wstring());
  name.SetTranslatable(kFalse);
  return name;
}

bool16 IDFile::Exists() const {
  if (path_.empty()) return kFalse;
  std::error_code error;
  return std::filesystem::exists(path_, error) ? kTrue : kFalse;
}

}  // namespace hs
