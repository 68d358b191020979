#pragma once
// The host's file reference.

#include "host/base/HostTypes.h"

#include <filesystem>
#include <string>

namespace hs {

class PMString;

// A path to a file or folder, which need not exist. An empty IDFile names nothing.
class IDFile {
public:
  IDFile() = default;
  // Wide text is converted through UTF-8, whatever the process locale (paths are UTF-8 here).
  explicit IDFile(const std::wstring& path);
  explicit IDFile(std::filesystem::path path) : path_(std::move(path)) {}

  const std::filesystem::path& GetPath() const { return path_; }
  std::wstring GetFullPath() const;
  // The last component with its extension.
  PMString GetFileName() const;
  bool16 Exists() const;
  bool16 IsEmpty() const { return path_.empty() ? kTrue : kFalse; }

  friend bool operator==(const IDFile&, const IDFile&) = default;

private:
  std::filesystem::path path_;
};

}  // namespace hs
