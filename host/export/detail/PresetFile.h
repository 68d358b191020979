#pragma once
// The host's PDF preset files.
//
// UTF-8 text, one "key=value" line each: "Name=", "Description=" (line feeds inside a value
// written as "\n", backslashes as "\\"), then any other lines, kept verbatim and written back in
// their order (a second "Name=" or "Description=" line counts as another line). Written with LF line ends; read with LF or CR LF. A file without a
// "Description=" line is not a preset file.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace hs::exporting {

struct PresetFileContent {
  std::string name;         // UTF-8, unescaped
  std::string description;  // UTF-8, unescaped
  std::vector<std::string> otherLines;
};

// Reads the file; false with a reason in `error` when it cannot be read, is larger than
// kMaxPresetFileBytes or has no "Description=" line.
bool ReadPresetFile(const std::filesystem::path& file, PresetFileContent& content, std::string& error);
// Writes the file whole (replacing it); false with a reason when it could not be written.
bool WritePresetFile(const std::filesystem::path& file, const PresetFileContent& content, std::string& error);

inline constexpr std::uintmax_t kMaxPresetFileBytes = 16u << 20;

}  // namespace hs::exporting
