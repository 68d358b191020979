// The host's own reader of opaque palette PNGs: the pixels it reads are the ones GraphicsMagick
// reads from the same file, at every bit depth and row filter, and a file it reads whole is its own
// proxy; any file it does not take (alpha, damage, over the limits) goes to the library, which
// decodes it and makes its proxy as before. Also the chunk reader under the host's PNG readers.

#include "host/links/detail/ContentFiles.h"
#include "host/links/detail/PalettePng.h"
#include "host/links/detail/PngChunks.h"

#include <Magick++.h>
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace hs;
using namespace hs::links;

namespace {

constexpr int64 kNoLimit = std::numeric_limits<int32>::max();

void Chunk(std::vector<uchar>& png, const char* type, const std::vector<uchar>& data) {
  const auto put32 = [&png](uint32 value) {
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(uchar(value >> shift));
  };
  put32(uint32(data.size()));
  const std::size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  put32(uint32(crc32(crc32(0, nullptr, 0), png.data() + start, uInt(data.size() + 4))));
}

uchar PaethOf(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return uchar(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

struct Palette {
  int32 width = 0, height = 0, depth = 8;
  std::vector<uchar> colours;  // RGB triples
  std::vector<uchar> indices;  // one per pixel
};

// A palette PNG of the picture, row y filtered with filter (y % 5) (all five kinds), packed at the
// depth; extra chunks are put before the image data.
std::vector<uchar> Write(const Palette& p, const std::vector<std::pair<std::string, std::vector<uchar>>>& extra = {}) {
  std::vector<uchar> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const uint32 w = uint32(p.width), h = uint32(p.height);
  Chunk(png, "IHDR", {uchar(w >> 24), uchar(w >> 16), uchar(w >> 8), uchar(w), uchar(h >> 24), uchar(h >> 16),
                      uchar(h >> 8), uchar(h), uchar(p.depth), 3, 0, 0, 0});
  Chunk(png, "PLTE", p.colours);
  for (const auto& [type, data] : extra) Chunk(png, type.c_str(), data);
  const std::size_t rowBytes = (std::size_t(p.width) * p.depth + 7) / 8;
  std::vector<uchar> raw, above(rowBytes, 0);
  for (int32 y = 0; y < p.height; ++y) {
    std::vector<uchar> row(rowBytes, 0);
    for (int32 x = 0; x < p.width; ++x) {
      const int bit = x * p.depth;
      row[bit / 8] |= uchar(p.indices[std::size_t(y) * p.width + x] << (8 - p.depth - bit % 8));
    }
    const uchar filter = uchar(y % 5);
    raw.push_back(filter);
    for (std::size_t i = 0; i < rowBytes; ++i) {
      const int a = i ? row[i - 1] : 0, b = above[i], c = i ? above[i - 1] : 0;
      const int predicted = filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2 : filter == 4 ? PaethOf(a, b, c) : 0;
      raw.push_back(uchar(row[i] - predicted));
    }
    above = row;
  }
  uLongf size = compressBound(uLong(raw.size()));
  std::vector<uchar> deflated(size);
  compress2(deflated.data(), &size, raw.data(), uLong(raw.size()), 6);
  deflated.resize(size);
  Chunk(png, "IDAT", deflated);
  Chunk(png, "IEND", {});
  return png;
}

// Every row other than the one above it; banded: bands of four equal rows, as flat artwork has.
Palette Picture(int32 width, int32 height, int depth, bool banded = false) {
  Palette p{width, height, depth, {}, {}};
  const int entries = 1 << depth;
  for (int i = 0; i < entries; ++i) p.colours.insert(p.colours.end(), {uchar(i * 37), uchar(255 - i * 11), uchar(i * 91)});
  for (int32 y = 0; y < height; ++y) {
    for (int32 x = 0; x < width; ++x) {
      p.indices.push_back(uchar((banded ? x * 7 + (y / 4) * 3 : x * 7 + y * 3 + (x * y) % 5) % entries));
    }
  }
  return p;
}

// GraphicsMagick's reading of the file as 8-bit RGB.
std::vector<uchar> LibraryPixels(const std::vector<uchar>& png) {
  Magick::Image image;
  image.magick("PNG");
  image.read(Magick::Blob(png.data(), png.size()));
  std::vector<uchar> rgb(image.columns() * image.rows() * 3);
  image.write(0, 0, image.columns(), image.rows(), "RGB", Magick::CharPixel, rgb.data());
  return rgb;
}

}  // namespace

TEST(PalettePng, ReadsThePixelsTheLibraryReadsAtEveryDepthAndFilter) {
  Magick::InitializeMagick(nullptr);
  for (const int depth : {1, 2, 4, 8}) {
    for (const int32 width : {1, 13, 64}) {
      for (const bool banded : {false, true}) {
        SCOPED_TRACE("depth " + std::to_string(depth) + ", width " + std::to_string(width) + (banded ? ", banded" : ""));
        const std::vector<uchar> png = Write(Picture(width, 11, depth, banded));
        int32 w = 0, h = 0;
        std::vector<uchar> rgb;
        ASSERT_TRUE(ReadPalettePng(png, kNoLimit, kNoLimit, kNoLimit, w, h, rgb));
        EXPECT_EQ(w, width);
        EXPECT_EQ(h, 11);
        EXPECT_EQ(rgb, LibraryPixels(png));

        // Through the host's decoder and proxy maker, as placing and drawing use them.
        int32 dw = 0, dh = 0;
        std::vector<uchar> rgba;
        std::string error;
        ASSERT_TRUE(DecodeRaster(ContentKind::kPNG, png, true, dw, dh, rgba, error)) << error;
        ASSERT_EQ(rgba.size(), rgb.size() / 3 * 4);
        for (std::size_t i = 0; i < rgb.size() / 3; ++i) {
          ASSERT_EQ(0, std::memcmp(&rgba[4 * i], &rgb[3 * i], 3));
          ASSERT_EQ(rgba[4 * i + 3], 0xFF);
        }
        std::vector<uchar> proxy;
        ASSERT_TRUE(MakeRasterProxy(ContentKind::kPNG, png, proxy, error)) << error;
        EXPECT_EQ(proxy, png) << "a palette PNG read whole is its own proxy";
        EXPECT_EQ(LibraryPixels(proxy), rgb);
      }
    }
  }
}

TEST(PalettePng, LeavesToTheLibraryWhatItDoesNotRead) {
  Magick::InitializeMagick(nullptr);
  const Palette picture = Picture(20, 6, 2);
  const std::vector<uchar> good = Write(picture);
  std::vector<uchar> badCrc = good;
  badCrc[42] ^= 0x01;  // a palette colour
  std::vector<uchar> truncated = good;
  truncated.resize(good.size() - 20);
  Palette pastPalette = picture;
  pastPalette.colours.resize(3 * 2);  // indices 2 and 3 have no colour
  const std::vector<uchar> rgbPng = [] {
    Magick::Image image(Magick::Geometry(4, 4), Magick::ColorRGB(0.2, 0.4, 0.6));
    image.magick("PNG");
    image.depth(8);
    image.type(Magick::TrueColorType);
    Magick::Blob blob;
    image.write(&blob);
    const auto* data = static_cast<const uchar*>(blob.data());
    return std::vector<uchar>(data, data + blob.length());
  }();
  struct Case {
    const char* name;
    std::vector<uchar> png;
    int64 maxSide;
    bool ownProxy;  // kept as its own proxy (a file the proxy's limits let the reader read, or RGB)
  };
  const Case cases[] = {
      {"transparency chunk", Write(picture, {{"tRNS", {0, 255}}}), kNoLimit, false},
      {"damaged checksum", badCrc, kNoLimit, false},
      {"image data cut short", truncated, kNoLimit, false},
      {"index past the palette", Write(pastPalette), kNoLimit, false},
      {"unknown critical chunk", Write(picture, {{"ZZZZ", {1}}}), kNoLimit, false},
      {"wider than the limit", good, 19, true},
      {"RGB, not palette", rgbPng, kNoLimit, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int32 w = -1, h = -1;
    std::vector<uchar> rgb = {1, 2, 3};
    EXPECT_FALSE(ReadPalettePng(c.png, c.maxSide, c.maxSide, kNoLimit, w, h, rgb));
    EXPECT_EQ(w, -1);
    EXPECT_EQ(rgb.size(), 3u) << "nothing read";
    // A palette PNG the reader refuses is never its own proxy: one is made by the library, or none.
    std::vector<uchar> proxy;
    std::string error;
    const bool made = MakeRasterProxy(ContentKind::kPNG, c.png, proxy, error);
    EXPECT_EQ(made && proxy == c.png, c.ownProxy) << error;
    if (made && !c.ownProxy) EXPECT_EQ(proxy[25], 2) << "a made proxy is opaque RGB";
  }
  int32 w = 0, h = 0;
  std::vector<uchar> rgb;
  EXPECT_FALSE(ReadPalettePng(good, kNoLimit, kNoLimit, 20 * 6 - 1, w, h, rgb)) << "over the pixel limit";
  EXPECT_TRUE(ReadPalettePng(good, 20, 6, 20 * 6, w, h, rgb)) << "at the limits";
}

TEST(PngChunkReader, GivesEachChunkThroughTheEndAndTellsDamageFromTheEnd) {
  const std::vector<uchar> good = Write(Picture(5, 3, 4), {{"tEXt", {'a', 0, 'b'}}});
  // The text chunk follows the signature, the header and the palette of 16 colours.
  constexpr std::size_t kTextChunk = 8 + (12 + 13) + (12 + 3 * 16), kTextData = kTextChunk + 8;
  ASSERT_EQ(std::memcmp(good.data() + kTextChunk + 4, "tEXt", 4), 0);
  std::vector<uchar> badCrc = good;
  badCrc[kTextData] ^= 0x01;
  std::vector<uchar> noEnd = good;
  noEnd.resize(good.size() - 12);
  std::vector<uchar> pastEnd = good;
  pastEnd[kTextChunk + 3] = 200;  // the text chunk's length reaches past the file
  std::vector<uchar> afterEnd = good;
  afterEnd.insert(afterEnd.end(), {1, 2, 3});
  std::vector<uchar> noSignature = good;
  noSignature[1] = 'p';
  struct Case {
    const char* name;
    std::vector<uchar> png;
    bool checksums;
    std::string types;  // the chunks given, in order
    bool damaged;
  };
  const Case cases[] = {
      {"whole file", good, true, "IHDR PLTE tEXt IDAT IEND ", false},
      {"bytes after the end chunk are not read", afterEnd, true, "IHDR PLTE tEXt IDAT IEND ", false},
      {"wrong checksum", badCrc, true, "IHDR PLTE ", true},
      {"wrong checksum, not checked", badCrc, false, "IHDR PLTE tEXt IDAT IEND ", false},
      {"no end chunk", noEnd, true, "IHDR PLTE tEXt IDAT ", true},
      {"a chunk past the file's end", pastEnd, false, "IHDR PLTE ", true},
      {"no signature", noSignature, true, "", true},
      {"empty", {}, true, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PngChunkReader chunks(c.png, c.checksums);
    std::string types;
    for (PngChunk chunk; chunks.Next(chunk);) {
      types += std::string(reinterpret_cast<const char*>(chunk.type), 4) + " ";
      if (chunk.Is("tEXt")) {
        EXPECT_EQ(chunk.data, c.png.data() + kTextData) << "the chunk's data in the file's bytes";
        EXPECT_EQ(chunk.length, 3u);
      }
    }
    EXPECT_EQ(types, c.types);
    EXPECT_EQ(chunks.Damaged(), c.damaged);
    PngChunk more;
    EXPECT_FALSE(chunks.Next(more)) << "nothing more once ended or damaged";
  }
}
