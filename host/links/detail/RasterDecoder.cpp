// Raster images through GraphicsMagick: the coder is always named (from the allow-list of the five
// raster kinds), so the library never picks one itself and never reaches its PostScript delegate.
// Reading runs under the host's pixel limits.

#include "host/links/LinkIDs.h"
#include "host/links/detail/ContentFiles.h"
#include "host/links/detail/PalettePng.h"
#include "host/links/detail/PngChunks.h"
#include "host/base/HostSettings.h"

#include <Magick++.h>
#include <magick/resource.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <list>
#include <string>
#include <string_view>
#include <tuple>

#include <zlib.h>

namespace hs::links {

namespace {

// GraphicsMagick is set up once per process, before any of its objects is made; when a plug-in
// set it up first, a second initialisation changes nothing. Its pixel loops run on one thread: the
// pictures the host decodes and scales are small work items on the main thread, and the library's
// worker threads, which spin while waiting for the next loop, took more processor time than they
// saved (on two busy cores a third of the time of placing pictures and checking the pages in).
void EnsureInitialised() {
  static std::once_flag once;
  std::call_once(once, [] {
    Magick::InitializeMagick(nullptr);
    MagickLib::SetMagickResourceLimit(MagickLib::ThreadsResource, 1);
  });
}

void ApplyLimits() {
  HostSettings defaults;
  const HostSettings* running = HostSettings::Running();
  const HostSettings& settings = running ? *running : defaults;
  MagickLib::SetMagickResourceLimit(MagickLib::WidthResource, static_cast<MagickLib::magick_int64_t>(settings.imageMaxWidth));
  MagickLib::SetMagickResourceLimit(MagickLib::HeightResource, static_cast<MagickLib::magick_int64_t>(settings.imageMaxHeight));
  MagickLib::SetMagickResourceLimit(MagickLib::PixelsResource, static_cast<MagickLib::magick_int64_t>(settings.imageMaxPixels));
}

bool WithinLimits(std::size_t width, std::size_t height, std::string& error) {
  HostSettings defaults;
  const HostSettings* running = HostSettings::Running();
  const HostSettings& settings = running ? *running : defaults;
  const auto w = static_cast<int64>(width);
  const auto h = static_cast<int64>(height);
  if (w <= 0 || h <= 0 || w > settings.imageMaxWidth || h > settings.imageMaxHeight ||
      w > settings.imageMaxPixels / h) {
    error = "the image is " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels, more than the host decodes";
    return false;
  }
  return true;
}

// An opaque palette PNG within the host's limits (and within maxSide pixels a side) read by the
// host's own reader, as RGB or as RGBA with every alpha 255; false for any other file, which the
// library then decodes.
bool ReadPalette(ContentKind kind, const std::vector<uchar>& bytes, int64 maxSide, bool rgba, int32& width,
                 int32& height, std::vector<uchar>& pixels) {
  if (kind != ContentKind::kPNG) return false;
  HostSettings defaults;
  const HostSettings* running = HostSettings::Running();
  const HostSettings& settings = running ? *running : defaults;
  return ReadPalettePng(bytes, std::min<int64>(settings.imageMaxWidth, maxSide),
                        std::min<int64>(settings.imageMaxHeight, maxSide), settings.imageMaxPixels, width, height, pixels,
                        rgba);
}

// Reads the header only (ping) or the whole image, with the coder named.
bool Read(ContentKind kind, const std::vector<uchar>& bytes, bool ping, Magick::Image& image, std::string& error) {
  if (!IsRaster(kind)) {
    error = "not a raster image";
    return false;
  }
  EnsureInitialised();
  ApplyLimits();
  try {
    Magick::Blob blob(bytes.data(), bytes.size());
    image.magick(CoderName(kind));
    if (ping) {
      image.ping(blob);
    } else {
      image.read(blob);
    }
    return WithinLimits(image.columns(), image.rows(), error);
  } catch (const Magick::Warning&) {
    // A warning still delivers the image.
    return WithinLimits(image.columns(), image.rows(), error);
  } catch (const std::exception& e) {
    error = std::string("cannot decode the image: ") + e.what();
    return false;
  }
}

double PixelsPerInch(double value, Magick::ResolutionType units) {
  if (value <= 0) return 72;
  const double ppi = units == Magick::PixelsPerCentimeterResolution ? value * 2.54 : value;
  // Resolutions stored per metre or centimetre come back with a rounding error.
  return std::round(ppi * 100) / 100;
}

// Whether the PNG carries an alpha channel (header colour type 4 or 6) or a transparency chunk (a
// palette's or a single transparent colour's), which comes before the image data. A pinged header
// reports neither.
bool PngHasTransparencyChunk(const std::vector<uchar>& bytes) {
  PngChunkReader chunks(bytes, false);
  for (PngChunk chunk; chunks.Next(chunk);) {
    if (chunk.Is("tRNS")) return true;
    constexpr std::size_t kColorTypeOffset = 9;  // in the header's data: width, height, bit depth, colour type
    if (chunk.Is("IHDR") && chunk.length > kColorTypeOffset) {
      const uchar colorType = chunk.data[kColorTypeOffset];
      if (colorType == 4 || colorType == 6) return true;
    }
    if (chunk.Is("IDAT")) return false;
  }
  return false;
}

// Whether a PNG can be kept as its own proxy, as it is: its header chunk is read and says an opaque
// 8-bit grey or RGB image, not interlaced, within kProxyMaxSide pixels a side (and the host's pixel
// limits); no palette or transparency chunk comes before its image data; and the file is within
// kMaxProxyBytes and not much larger than its pixels unpacked. That is the form of a made proxy,
// which a PDF takes as its compressed samples: kept, it is neither decoded nor encoded again (most
// of the time of placing it). An opaque palette PNG is kept when the host's own reader reads it
// whole (see MakeRasterProxy). Anything else is made into an opaque 8-bit RGB PNG.
bool KeepsPngAsProxy(const std::vector<uchar>& bytes) {
  if (bytes.size() > kMaxProxyBytes) return false;
  PngChunkReader chunks(bytes, false);
  PngChunk chunk;
  if (!chunks.Next(chunk) || !chunk.Is("IHDR") || chunk.length != 13) return false;
  const uchar* header = chunk.data;
  const uint32 width = PngNumber(header);
  const uint32 height = PngNumber(header + 4);
  if (width == 0 || height == 0 || width > uint32(kProxyMaxSide) || height > uint32(kProxyMaxSide)) return false;
  const uchar depth = header[8], colorType = header[9], compression = header[10], filter = header[11], interlace = header[12];
  if (depth != 8 || (colorType != 0 && colorType != 2) || compression != 0 || filter != 0 || interlace != 0) return false;
  std::string error;
  if (!WithinLimits(width, height, error)) return false;
  // A file padded with metadata beyond what its pixels take unpacked gets a proxy made instead.
  constexpr std::size_t kChunkAllowance = 64 * 1024;
  if (bytes.size() > std::size_t{width} * height * 3 + height + kChunkAllowance) return false;
  while (chunks.Next(chunk)) {
    if (chunk.Is("IDAT")) return true;
    if (chunk.Is("PLTE") || chunk.Is("tRNS")) return false;
  }
  return false;
}

// Whether a palette PNG of that size, read whole, may stand as its own proxy: within kMaxProxyBytes
// and not larger than its packed indices at eight bits (the deepest) with the same allowance for
// chunks as an RGB file.
bool PaletteFileWithinProxyBounds(const std::vector<uchar>& bytes, int32 width, int32 height) {
  constexpr std::size_t kChunkAllowance = 64 * 1024;
  return bytes.size() <= kMaxProxyBytes &&
         bytes.size() <= std::size_t(width) * std::size_t(height) + std::size_t(height) + kChunkAllowance;
}

void AppendChunk(std::vector<uchar>& png, const char* type, const uchar* data, std::size_t length) {
  const auto put32 = [&png](uint32 value) {
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(uchar(value >> shift));
  };
  put32(static_cast<uint32>(length));
  const std::size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  if (length > 0) png.insert(png.end(), data, data + length);
  put32(static_cast<uint32>(crc32(crc32(0, nullptr, 0), png.data() + start, static_cast<uInt>(length + 4))));
}

// The image's pixels as an opaque 8-bit RGB PNG, row by row from GraphicsMagick's own pixels: every
// row with the "Up" filter (the difference to the row above, which suits flat artwork and
// photographs alike) and deflated at kProxyCompression as it is made. The library's own writer
// tried every filter on every row at a higher level, through a copy of the whole image. zlib's
// level 1 against 6, measured on 1024-pixel proxies: flat artwork about as small and twice as fast,
// a screenshot 5% larger and 2.5 times as fast, a photograph-like picture a third larger and five
// times as fast.
constexpr int kProxyCompression = 1;

// The PNG "Up" filter of a row: each byte less the byte above it. The buffers are apart, and the
// bytes go 16 at a time, so that the compiler works on them as vectors.
void UpFilter(uchar* __restrict out, const uchar* __restrict row, const uchar* __restrict above, std::size_t size) {
  std::size_t i = 0;
  for (; i + 16 <= size; i += 16) {
    for (std::size_t k = 0; k < 16; ++k) out[i + k] = uchar(row[i + k] - above[i + k]);
  }
  for (; i < size; ++i) out[i] = uchar(row[i] - above[i]);
}

// rowAt gives row y's width * 3 bytes of RGB, null when it cannot.
bool EncodeProxyPng(int32 width, int32 height, const std::function<const uchar*(int32)>& rowAt, std::vector<uchar>& png,
                    std::string& error) {
  static constexpr uchar kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const uchar header[13] = {uchar(width >> 24), uchar(width >> 16), uchar(width >> 8), uchar(width),
                            uchar(height >> 24), uchar(height >> 16), uchar(height >> 8), uchar(height),
                            8, 2, 0, 0, 0};  // 8 bits, RGB, deflate, adaptive filters, not interlaced
  png.assign(std::begin(kSignature), std::end(kSignature));
  AppendChunk(png, "IHDR", header, sizeof header);

  z_stream stream{};
  if (deflateInit(&stream, kProxyCompression) != Z_OK) {
    error = "cannot compress the proxy";
    return false;
  }
  // Ends the stream also when reading the pixels throws.
  const std::unique_ptr<z_stream, int (*)(z_stream*)> ending(&stream, deflateEnd);
  const std::size_t rowBytes = std::size_t(width) * 3;
  std::vector<uchar> above(rowBytes, 0), filtered(rowBytes + 1);
  std::vector<uchar> deflated;
  uchar out[64 * 1024];
  bool ok = true;
  for (int32 y = 0; ok && y <= height; ++y) {
    const bool last = y == height;
    if (!last) {
      const uchar* rgb = rowAt(y);
      if (!rgb) {
        ok = false;
        break;
      }
      filtered[0] = 2;  // Up
      UpFilter(filtered.data() + 1, rgb, above.data(), rowBytes);
      std::memcpy(above.data(), rgb, rowBytes);
      stream.next_in = filtered.data();
      stream.avail_in = static_cast<uInt>(filtered.size());
    }
    do {
      stream.next_out = out;
      stream.avail_out = sizeof out;
      const int result = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
      if (result == Z_STREAM_ERROR) ok = false;
      deflated.insert(deflated.end(), out, out + (sizeof out - stream.avail_out));
      if (deflated.size() > kMaxProxyBytes) ok = false;
    } while (ok && (stream.avail_out == 0 || (last && stream.avail_in > 0)));
  }
  if (!ok) {
    error = deflated.size() > kMaxProxyBytes ? "the proxy would be over " + std::to_string(kMaxProxyBytes) + " bytes"
                                             : "cannot compress the proxy";
    png.clear();
    return false;
  }
  AppendChunk(png, "IDAT", deflated.data(), deflated.size());
  AppendChunk(png, "IEND", nullptr, 0);
  return true;
}

// The image's pixels as a proxy, read row by row from GraphicsMagick's pixels.
bool EncodeProxyPng(Magick::Image& image, std::vector<uchar>& png, std::string& error) {
  const auto width = static_cast<int32>(image.columns());
  std::vector<uchar> row(std::size_t(width) * 3);
  return EncodeProxyPng(width, static_cast<int32>(image.rows()), [&](int32 y) -> const uchar* {
    const MagickLib::PixelPacket* pixels = image.getConstPixels(0, y, image.columns(), 1);
    if (!pixels) return nullptr;
    for (int32 x = 0; x < width; ++x) {
      row[3 * x] = ScaleQuantumToChar(pixels[x].red);
      row[3 * x + 1] = ScaleQuantumToChar(pixels[x].green);
      row[3 * x + 2] = ScaleQuantumToChar(pixels[x].blue);
    }
    return row.data();
  }, png, error);
}

// What the headers of the files read last said, by their bytes and the host's pixel limits they
// were read under: placing a picture and every PDF that shows it read the same header. Only whole
// answers are kept; a file whose bytes differ in any way is read again. Thread-safe.
class RecentHeaders {
public:
  bool Find(ContentKind kind, const std::vector<uchar>& bytes, RasterInfo& info) {
    const Limits limits = CurrentLimits();
    const std::size_t hash = HashOf(bytes);
    std::lock_guard<std::mutex> guard(mutex_);
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
      if (it->hash == hash && it->kind == kind && it->limits == limits && it->bytes == bytes) {
        info = it->info;
        kept_.splice(kept_.begin(), kept_, it);
        return true;
      }
    }
    return false;
  }

  void Keep(ContentKind kind, const std::vector<uchar>& bytes, const RasterInfo& info) {
    if (bytes.size() > kMaxKeptBytes / 4) return;
    Entry entry{HashOf(bytes), kind, CurrentLimits(), bytes, info};
    std::lock_guard<std::mutex> guard(mutex_);
    keptBytes_ += entry.bytes.size();
    kept_.push_front(std::move(entry));
    while (kept_.size() > kKept || keptBytes_ > kMaxKeptBytes) {
      keptBytes_ -= kept_.back().bytes.size();
      kept_.pop_back();
    }
  }

private:
  using Limits = std::tuple<int64, int64, int64>;
  struct Entry {
    std::size_t hash;
    ContentKind kind;
    Limits limits;
    std::vector<uchar> bytes;
    RasterInfo info;
  };
  static constexpr std::size_t kKept = 32;
  static constexpr std::size_t kMaxKeptBytes = std::size_t{16} << 20;

  static Limits CurrentLimits() {
    HostSettings defaults;
    const HostSettings* running = HostSettings::Running();
    const HostSettings& settings = running ? *running : defaults;
    return {settings.imageMaxWidth, settings.imageMaxHeight, settings.imageMaxPixels};
  }
  static std::size_t HashOf(const std::vector<uchar>& bytes) {
    return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }

  std::mutex mutex_;
  std::list<Entry> kept_;
  std::size_t keptBytes_ = 0;
};

RecentHeaders& SharedHeaders() {
  static RecentHeaders* headers = new RecentHeaders();
  return *headers;
}

}  // namespace

bool ReadRasterInfo(ContentKind kind, const std::vector<uchar>& bytes, RasterInfo& info, std::string& error) {
  if (SharedHeaders().Find(kind, bytes, info)) return true;
  EnsureInitialised();
  Magick::Image image;
  if (!Read(kind, bytes, true, image, error)) return false;
  info.width = static_cast<int32>(image.columns());
  info.height = static_cast<int32>(image.rows());
  info.bitsPerChannel = image.depth() > 8 ? 16 : 8;
  info.alpha = image.matte() || (kind == ContentKind::kPNG && PngHasTransparencyChunk(bytes));
  int32 components = 0;
  switch (image.colorSpace()) {
    case Magick::CMYKColorspace:
      info.colorSpace = kImageColorSpaceCMYK;
      components = 4;
      break;
    case Magick::LABColorspace:
      info.colorSpace = kImageColorSpaceLab;
      components = 3;
      break;
    case Magick::GRAYColorspace:
      info.colorSpace = kImageColorSpaceGray;
      components = 1;
      break;
    default: {
      // A PNG says in its header whether it is grey (colour types 0 and 4).
      const bool grey = kind == ContentKind::kPNG && bytes.size() > 25 && (bytes[25] == 0 || bytes[25] == 4);
      info.colorSpace = grey ? kImageColorSpaceGray : kImageColorSpaceRGB;
      components = grey ? 1 : 3;
    }
  }
  info.channels = components + (info.alpha ? 1 : 0);
  const Magick::Geometry density = image.density();
  const Magick::ResolutionType units = image.resolutionUnits();
  info.xResolution = density.width() > 0 ? PixelsPerInch(image.xResolution(), units) : 72;
  info.yResolution = density.height() > 0 ? PixelsPerInch(image.yResolution(), units) : 72;
  SharedHeaders().Keep(kind, bytes, info);
  return true;
}

bool DecodeRaster(ContentKind kind, const std::vector<uchar>& bytes, bool rgba, int32& width, int32& height,
                  std::vector<uchar>& pixels, std::string& error) {
  if (ReadPalette(kind, bytes, std::numeric_limits<int64>::max(), rgba, width, height, pixels)) return true;
  EnsureInitialised();
  Magick::Image image;
  if (!Read(kind, bytes, false, image, error)) return false;
  try {
    if (image.colorSpace() != Magick::RGBColorspace) image.colorSpace(Magick::RGBColorspace);
    width = static_cast<int32>(image.columns());
    height = static_cast<int32>(image.rows());
    const std::size_t channels = rgba ? 4 : 3;
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * channels, 0);
    image.write(0, 0, image.columns(), image.rows(), rgba ? "RGBA" : "RGB", Magick::CharPixel, pixels.data());
    if (rgba && !image.matte()) {
      for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 0xFF;
    }
    return true;
  } catch (const std::exception& e) {
    error = std::string("cannot decode the image: ") + e.what();
    pixels.clear();
    return false;
  }
}

bool MakeRasterProxy(ContentKind kind, const std::vector<uchar>& bytes, std::vector<uchar>& png, std::string& error) {
  if (kind == ContentKind::kPNG && KeepsPngAsProxy(bytes)) {
    png = bytes;
    return true;
  }
  int32 width = 0, height = 0;
  if (std::vector<uchar> rgb; ReadPalette(kind, bytes, kProxyMaxSide, false, width, height, rgb)) {
    // Read whole (checksums, every row, every index within its colour table), opaque and within
    // kProxyMaxSide a side: the file is its own proxy, as small as artwork of few colours gets and
    // taken by a PDF as its compressed samples; only a file padded beyond its packed pixels or over
    // kMaxProxyBytes gets a proxy made of its pixels.
    if (PaletteFileWithinProxyBounds(bytes, width, height)) {
      png = bytes;
      return true;
    }
    const std::size_t rowBytes = std::size_t(width) * 3;
    return EncodeProxyPng(width, height, [&](int32 y) { return rgb.data() + std::size_t(y) * rowBytes; }, png, error);
  }
  EnsureInitialised();
  Magick::Image image;
  if (!Read(kind, bytes, false, image, error)) return false;
  try {
    if (image.colorSpace() != Magick::RGBColorspace) image.colorSpace(Magick::RGBColorspace);
    if (image.columns() > std::size_t(kProxyMaxSide) || image.rows() > std::size_t(kProxyMaxSide)) {
      // Fits the box, keeping the aspect ratio.
      image.resize(Magick::Geometry(std::size_t(kProxyMaxSide), std::size_t(kProxyMaxSide)));
    }
    // Opaque RGB, as the page draws placed images.
    return EncodeProxyPng(image, png, error);
  } catch (const std::exception& e) {
    error = std::string("cannot make the proxy: ") + e.what();
    png.clear();
    return false;
  }
}

}  // namespace hs::links
