#pragma once
// Placed files: their kind by their own bytes, their size, and the pixels of raster images
// (host-internal). Raster decoding goes through GraphicsMagick with an explicit coder from an
// allow-list; PostScript is never interpreted (an EPS gets its size from its bounding-box
// comment) and PDF sizes come from MuPDF.

#include "host/base/HostIDs.h"
#include "host/base/HostTypes.h"
#include "host/base/PMRect.h"

#include <filesystem>
#include <string>
#include <vector>

namespace hs::links {

enum class ContentKind { kUnknown, kPNG, kJPEG, kTIFF, kGIF, kBMP, kPDF, kEPS };

// By the leading bytes only; never by the file's name.
ContentKind DetectContent(const std::vector<uchar>& bytes);
bool IsRaster(ContentKind kind);
// The placed-content class of the kind (kInvalidClass for kUnknown).
ClassID ContentClass(ContentKind kind);
// The file-type identifier of the kind (0 for kUnknown).
int32 FileTypeID(ContentKind kind);
// "PNG", "JPEG", ... for the five raster kinds; empty otherwise.
const char* CoderName(ContentKind kind);

// The largest file the host places (bytes).
inline constexpr std::uintmax_t kMaxPlacedFileSize = std::uintmax_t{1} << 30;
// The whole file; false with error when it cannot be read or is larger than kMaxPlacedFileSize.
bool ReadContentFile(const std::filesystem::path& file, std::vector<uchar>& bytes, std::string& error);

// The file's modification time (nanoseconds) and size; false when it does not exist.
bool FileStamp(const std::filesystem::path& file, int64& time, int64& size);

// What placing records of a raster image.
struct RasterInfo {
  int32 width = 0;
  int32 height = 0;
  int32 bitsPerChannel = 8;
  int32 colorSpace = 0;  // kImageColorSpace... code, 0 when none of them
  int32 channels = 0;    // colour components plus alpha
  bool alpha = false;
  double xResolution = 72;  // pixels per inch
  double yResolution = 72;
};

// Reads the header (no pixels) under the pixel limits; false with error for a damaged file or
// one whose size is over the limits.
bool ReadRasterInfo(ContentKind kind, const std::vector<uchar>& bytes, RasterInfo& info, std::string& error);
// Decodes the image into 8-bit RGB (or RGBA) rows, top to bottom, converted from grey or CMYK.
bool DecodeRaster(ContentKind kind, const std::vector<uchar>& bytes, bool rgba, int32& width, int32& height,
                  std::vector<uchar>& pixels, std::string& error);
// The screen proxy a document keeps of a placed raster image or PDF: at most kProxyMaxSide pixels on its
// longer side, and never more than kMaxProxyBytes of PNG (a stored length over that is damage).
inline constexpr int32 kProxyMaxSide = 1024;
inline constexpr uint32 kMaxProxyBytes = uint32{16} << 20;
// The image's RGB pixels as a PNG, scaled down to kProxyMaxSide on its longer side when larger;
// false with error when the image cannot be decoded or the PNG would be too large. An opaque 8-bit
// grey or RGB PNG, not interlaced, within those limits is its own proxy: its bytes, unchanged.
bool MakeRasterProxy(ContentKind kind, const std::vector<uchar>& bytes, std::vector<uchar>& png, std::string& error);
// The first page of a PDF drawn as a PNG (at 144 dpi, within kProxyMaxSide pixels on its longer
// side); false with error when MuPDF cannot draw it.
bool MakePdfProxy(const std::vector<uchar>& bytes, std::vector<uchar>& png, std::string& error);
// The size of page 1 of a PDF in points; false with error when MuPDF cannot read it.
bool ReadPdfPageBounds(const std::vector<uchar>& bytes, PMRect& bounds, std::string& error);
// The "%%BoundingBox" of an EPS (text or binary header); false with error when it has none.
bool ReadEpsBoundingBox(const std::vector<uchar>& bytes, PMRect& bounds, std::string& error);

}  // namespace hs::links
