/*
 * Turns a preset file into a name, a description and the remaining lines, and back again. The
 * reader fills a local result and hands it over only once a description line was found, so a
 * failed read leaves the caller's content as it was. The writer puts name and description first,
 * wherever they stood in the file read.
 */
#include "host/export/detail/PresetFile.h"

#include "host/base/FileUtils.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace hs::exporting {

namespace {

constexpr std::string_view kNameKey = "Name=";
constexpr std::string_view kDescriptionKey = "Description=";

}  // namespace

bool ReadPresetFile(const std::filesystem::path& file, PresetFileContent& content, std::string& error) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) {
    error = "cannot read the preset file " + file.string() + ": " + ec.message();
    return false;
  }
  // Tested before the buffer is allocated, so an oversized file costs no memory. A file of exactly
  // the limit still passes.
  if (size > kMaxPresetFileBytes) {
    error = "the preset file " + file.string() + " is too large (" + std::to_string(size) + " bytes)";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  // A file that shrank since its size was taken gives a short read, which fails here.
  if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    error = "cannot read the preset file " + file.string();
    return false;
  }
  PresetFileContent read;
  bool hasName = false;
  bool hasDescription = false;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string_view line(bytes.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // For a last line without a line feed this steps past the end and stops the loop; a final line
    // feed adds no empty line.
    start = end + 1;
    if (line.starts_with(kNameKey) && !hasName) {
      read.name = FileUtils::UnescapeLine(line.substr(kNameKey.size()));
      hasName = true;
    } else if (line.starts_with(kDescriptionKey) && !hasDescription) {
      read.description = FileUtils::UnescapeLine(line.substr(kDescriptionKey.size()));
      hasDescription = true;
    } else {
      read.otherLines.emplace_back(line);
    }
  }
  if (!hasDescription) {
    error = "the file " + file.string() + " is not a preset file (no Description line)";
    return false;
  }
  content = std::move(read);
  return true;
}

bool WritePresetFile(const std::filesystem::path& file, const PresetFileContent& content, std::string& error) {
  std::ostringstream text;
  text << kNameKey << FileUtils::EscapeLine(content.name) << '\n' << kDescriptionKey << FileUtils::EscapeLine(content.description) << '\n';
  for (const std::string& line : content.otherLines) text << line << '\n';
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  const std::string bytes = text.str();
  // The flush brings out errors of buffered bytes here; in the stream's destructor they would go
  // unnoticed.
  if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
    error = "cannot write the preset file " + file.string();
    return false;
  }
  return true;
}

}  // namespace hs::exporting
