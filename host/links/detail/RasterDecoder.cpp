// Raster images through GraphicsMagick: the coder is always named (from the allow-list of the five
// raster kinds), so the library never picks one itself and never reaches its PostScript delegate.
// Reading runs under the host's pixel limits.

#include "host/links/LinkIDs.h"
#include "host/links/detail/ContentFiles.h"
#include "host/runtime/Host.h"
#include "host/runtime/HostSettings.h"

#include <Magick++.h>
#include <magick/resource.h>

#include <cmath>
#include <mutex>
#include <string>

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
  const HostSettings& settings = Host::Get() ? Host::Get()->GetSettings() : defaults;
  MagickLib::SetMagickResourceLimit(MagickLib::WidthResource, static_cast<MagickLib::magick_int64_t>(settings.imageMaxWidth));
  MagickLib::SetMagickResourceLimit(MagickLib::HeightResource, static_cast<MagickLib::magick_int64_t>(settings.imageMaxHeight));
  MagickLib::SetMagickResourceLimit(MagickLib::PixelsResource, static_cast<MagickLib::magick_int64_t>(settings.imageMaxPixels));
}

bool WithinLimits(std::size_t width, std::size_t height, std::string& error) {
  HostSettings defaults;
  const HostSettings& settings = Host::Get() ? Host::Get()->GetSettings() : defaults;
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
  constexpr std::size_t kSignatureBytes = 8;
  constexpr std::size_t kChunkOverhead = 12;  // length, type, checksum
  std::size_t at = kSignatureBytes;
  while (at <= bytes.size() && bytes.size() - at >= kChunkOverhead) {
    const std::size_t length = (std::size_t{bytes[at]} << 24) | (std::size_t{bytes[at + 1]} << 16) |
                               (std::size_t{bytes[at + 2]} << 8) | std::size_t{bytes[at + 3]};
    const std::string type(reinterpret_cast<const char*>(bytes.data() + at + 4), 4);
    if (type == "tRNS") return true;
    constexpr std::size_t kColorTypeOffset = 9;  // in the header's data: width, height, bit depth, colour type
    if (type == "IHDR" && length > kColorTypeOffset && length <= bytes.size() - at - kChunkOverhead) {
      const uchar colorType = bytes[at + 8 + kColorTypeOffset];
      if (colorType == 4 || colorType == 6) return true;
    }
    if (type == "IDAT" || type == "IEND" || length > bytes.size() - at - kChunkOverhead) return false;
    at += kChunkOverhead + length;
  }
  return false;
}

}  // namespace

bool ReadRasterInfo(ContentKind kind, const std::vector<uchar>& bytes, RasterInfo& info, std::string& error) {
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
  return true;
}

bool DecodeRaster(ContentKind kind, const std::vector<uchar>& bytes, bool rgba, int32& width, int32& height,
                  std::vector<uchar>& pixels, std::string& error) {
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
    image.matte(false);
    image.type(Magick::TrueColorType);
    image.magick("PNG");
    Magick::Blob blob;
    image.write(&blob);
    if (blob.length() == 0 || blob.length() > kMaxProxyBytes) {
      error = "the proxy would be " + std::to_string(blob.length()) + " bytes";
      return false;
    }
    const auto* data = static_cast<const uchar*>(blob.data());
    png.assign(data, data + blob.length());
    return true;
  } catch (const std::exception& e) {
    error = std::string("cannot make the proxy: ") + e.what();
    png.clear();
    return false;
  }
}

}  // namespace hs::links
