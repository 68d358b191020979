/*
 * Works out what a file is from its bytes and maps that kind to a content class, a file type and a
 * coder name; it also loads files, stamps them and measures EPS files. An import loads the bytes
 * with ReadContentFile, gets the kind from DetectContent and passes it to the mappings. No state
 * is kept between calls. Failures come back as false, with a message where the function takes an
 * error argument.
 */
#include "host/links/detail/ContentFiles.h"

#include "host/links/LinkIDs.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>

namespace hs::links {

namespace {

// For signatures with zero bytes, such as 'M', 'M', 0, 42, which the text form below would cut
// short at the zero. Bytes shorter than the signature never match.
bool StartsWith(const std::vector<uchar>& bytes, std::initializer_list<uchar> signature) {
  return bytes.size() >= signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
}

bool StartsWith(const std::vector<uchar>& bytes, const char* text) {
  const std::size_t length = std::strlen(text);
  return bytes.size() >= length && std::memcmp(bytes.data(), text, length) == 0;
}

// The caller must make sure that at + 3 is inside the bytes. The bytes 1E 01 00 00 give 0x1E +
// 0x01 * 256 = 286.
uint32 LittleEndian32(const std::vector<uchar>& bytes, std::size_t at) {
  return static_cast<uint32>(bytes[at]) | static_cast<uint32>(bytes[at + 1]) << 8 |
         static_cast<uint32>(bytes[at + 2]) << 16 | static_cast<uint32>(bytes[at + 3]) << 24;
}

}  // namespace

ContentKind DetectContent(const std::vector<uchar>& bytes) {
  if (StartsWith(bytes, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return ContentKind::kPNG;
  if (StartsWith(bytes, {0xFF, 0xD8, 0xFF})) return ContentKind::kJPEG;
  if (StartsWith(bytes, {'I', 'I', 42, 0}) || StartsWith(bytes, {'M', 'M', 0, 42})) return ContentKind::kTIFF;
  if (StartsWith(bytes, "GIF87a") || StartsWith(bytes, "GIF89a")) return ContentKind::kGIF;
  // Two letters alone could easily begin a text file, so a minimum length is asked for as well.
  if (StartsWith(bytes, "BM") && bytes.size() >= 26) return ContentKind::kBMP;
  if (StartsWith(bytes, "%PDF-")) return ContentKind::kPDF;
  if (StartsWith(bytes, "%!PS") || StartsWith(bytes, {0xC5, 0xD0, 0xD3, 0xC6})) return ContentKind::kEPS;
  return ContentKind::kUnknown;
}

// Defined by exclusion: a kind added to the enum counts as raster here, and as an image in
// ContentClass, until it is named in both.
bool IsRaster(ContentKind kind) { return kind != ContentKind::kUnknown && kind != ContentKind::kPDF && kind != ContentKind::kEPS; }

ClassID ContentClass(ContentKind kind) {
  switch (kind) {
    case ContentKind::kUnknown: return kInvalidClass;
    case ContentKind::kPDF: return kPDFItemBoss;
    case ContentKind::kEPS: return kEPSItemBoss;
    default: return kImageItemBoss;
  }
}

int32 FileTypeID(ContentKind kind) {
  switch (kind) {
    case ContentKind::kPNG: return kPNGFileTypeID;
    case ContentKind::kJPEG: return kJPEGFileTypeID;
    case ContentKind::kTIFF: return kTIFFFileTypeID;
    case ContentKind::kGIF: return kGIFFileTypeID;
    case ContentKind::kBMP: return kBMPFileTypeID;
    case ContentKind::kPDF: return kPDFFileTypeID;
    case ContentKind::kEPS: return kEPSFileTypeID;
    case ContentKind::kUnknown: break;
  }
  return 0;
}

const char* CoderName(ContentKind kind) {
  switch (kind) {
    case ContentKind::kPNG: return "PNG";
    case ContentKind::kJPEG: return "JPEG";
    case ContentKind::kTIFF: return "TIFF";
    case ContentKind::kGIF: return "GIF";
    case ContentKind::kBMP: return "BMP";
    default: return "";
  }
}

bool ReadContentFile(const std::filesystem::path& file, std::vector<uchar>& bytes, std::string& error) {
  std::error_code code;
  if (!std::filesystem::is_regular_file(file, code)) {
    error = "not a file: " + file.string();
    return false;
  }
  const std::uintmax_t size = std::filesystem::file_size(file, code);
  // The code is tested first because a failed file_size returns the largest value, which would
  // look like a file that is too large. A file of exactly the limit is accepted.
  if (code || size > kMaxPlacedFileSize) {
    error = code ? "cannot read the size of " + file.string() : "the file is too large to place: " + file.string();
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  bytes.resize(static_cast<std::size_t>(size));
  // An empty file reads successfully as no bytes, and DetectContent then reports it as unknown.
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    error = "cannot read " + file.string();
    bytes.clear();
    return false;
  }
  return true;
}

// Writes time and size only once every query has succeeded, so a caller's preset values survive a
// failure; NewLink depends on this. The time counts from the file clock's own epoch, so it is fit
// for comparing stamps, not for showing as a date.
bool FileStamp(const std::filesystem::path& file, int64& time, int64& size) {
  std::error_code code;
  if (!std::filesystem::is_regular_file(file, code)) return false;
  const auto written = std::filesystem::last_write_time(file, code);
  if (code) return false;
  const std::uintmax_t bytes = std::filesystem::file_size(file, code);
  if (code) return false;
  time = static_cast<int64>(std::chrono::duration_cast<std::chrono::nanoseconds>(written.time_since_epoch()).count());
  size = static_cast<int64>(bytes);
  return true;
}

bool ReadEpsBoundingBox(const std::vector<uchar>& bytes, PMRect& bounds, std::string& error) {
  // A binary EPS holds the PostScript section at the offset and length of its header.
  std::size_t begin = 0;
  std::size_t end = bytes.size();
  if (StartsWith(bytes, {0xC5, 0xD0, 0xD3, 0xC6})) {
    if (bytes.size() < 12) {
      error = "the EPS header is truncated";
      return false;
    }
    const uint32 offset = LittleEndian32(bytes, 4);
    const uint32 length = LittleEndian32(bytes, 8);
    // Subtracting instead of adding keeps the test free of 32-bit overflow. In a file of 1000
    // bytes, offset 30 allows a length of up to 970.
    if (offset > bytes.size() || length > bytes.size() - offset) {
      error = "the EPS header points past the end of the file";
      return false;
    }
    begin = offset;
    end = offset + length;
  }
  // The comment lies in the header comments; only their first 64 KiB are searched.
  end = std::min(end, begin + 65536);
  const std::string text(bytes.begin() + static_cast<std::ptrdiff_t>(begin), bytes.begin() + static_cast<std::ptrdiff_t>(end));
  const std::string key = "%%BoundingBox:";
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
    // The key counts only at the start of a line, after either kind of line end, so a mention
    // inside other text is passed over.
    if (at != 0 && text[at - 1] != '\n' && text[at - 1] != '\r') continue;
    double left = 0, bottom = 0, right = 0, top = 0;
    const std::string rest = text.substr(at + key.size(), 200);
    if (std::sscanf(rest.c_str(), " %lf %lf %lf %lf", &left, &bottom, &right, &top) != 4) continue;  // "(atend)"
    // An empty or inverted box is skipped and the search goes on to the next comment.
    if (right <= left || top <= bottom) continue;
    // Only the size is kept, moved to the origin: "10 20 110 70" gives a box 100 wide and 50 high
    // at 0, 0.
    bounds = PMRect{0, 0, right - left, top - bottom};
    return true;
  }
  error = "the EPS file has no %%BoundingBox comment";
  return false;
}

}  // namespace hs::links
