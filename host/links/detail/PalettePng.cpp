#include "host/links/detail/PalettePng.h"

#include "host/links/detail/PngChunks.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include <zlib.h>

namespace hs::links {

namespace {

uchar Paeth(uchar a, uchar b, uchar c) {
  const int p = int(a) + int(b) - int(c);
  const int pa = std::abs(p - int(a)), pb = std::abs(p - int(b)), pc = std::abs(p - int(c));
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Undoes the row's filter in place; `above` is the previous row, already unfiltered (zeros for
// the first). A palette row's filter unit is one byte at every bit depth.
bool Unfilter(uchar filter, uchar* row, const uchar* above, std::size_t size) {
  switch (filter) {
    case 0:
      return true;
    case 1:
      for (std::size_t i = 1; i < size; ++i) row[i] = uchar(row[i] + row[i - 1]);
      return true;
    case 2:
      for (std::size_t i = 0; i < size; ++i) row[i] = uchar(row[i] + above[i]);
      return true;
    case 3:
      for (std::size_t i = 0; i < size; ++i) row[i] = uchar(row[i] + ((i ? row[i - 1] : 0) + above[i]) / 2);
      return true;
    case 4:
      for (std::size_t i = 0; i < size; ++i) row[i] = uchar(row[i] + Paeth(i ? row[i - 1] : 0, above[i], i ? above[i - 1] : 0));
      return true;
    default:
      return false;
  }
}

// Looks one unfiltered row of palette indices (`depth` bits each, the first in a byte's high bits)
// up in the colour table of `entries` colours of Channels bytes; false at an index past the table.
template <std::size_t Channels>
bool LookUpRow(const uchar* packed, uint32 width, int depth, const uchar* colours, std::size_t entries, uchar* pixel) {
  if (depth == 8) {
    for (uint32 x = 0; x < width; ++x, pixel += Channels) {
      const std::size_t index = packed[x];
      if (index >= entries) return false;
      std::memcpy(pixel, colours + Channels * index, Channels);
    }
    return true;
  }
  const int perByteShift = depth == 1 ? 3 : depth == 2 ? 2 : 1;  // log2 of the indices in a byte
  const uint32 inByte = (1u << perByteShift) - 1;
  const uchar mask = uchar((1 << depth) - 1);
  for (uint32 x = 0; x < width; ++x, pixel += Channels) {
    const int shift = 8 - depth * int((x & inByte) + 1);
    const std::size_t index = (packed[x >> perByteShift] >> shift) & mask;
    if (index >= entries) return false;
    std::memcpy(pixel, colours + Channels * index, Channels);
  }
  return true;
}

}  // namespace

bool ReadPalettePng(const std::vector<uchar>& png, int64 maxWidth, int64 maxHeight, int64 maxPixels, int32& width,
                    int32& height, std::vector<uchar>& rgb, bool withAlpha) {
  uint32 w = 0, h = 0;
  int depth = 0;
  std::vector<uchar> palette;
  std::vector<uchar> deflated;
  bool header = false, dataEnded = false;
  PngChunkReader chunks(png);
  for (PngChunk chunk; chunks.Next(chunk);) {
    const uchar* data = chunk.data;
    const std::size_t length = chunk.length;
    if (chunk.Is("IHDR")) {
      if (header || length != 13) return false;
      w = PngNumber(data);
      h = PngNumber(data + 4);
      depth = data[8];
      const uchar colourType = data[9], compression = data[10], filter = data[11], interlace = data[12];
      if (colourType != 3 || (depth != 1 && depth != 2 && depth != 4 && depth != 8) || compression != 0 ||
          filter != 0 || interlace != 0)
        return false;
      if (w == 0 || h == 0 || int64{w} > maxWidth || int64{h} > maxHeight || int64{w} > maxPixels / int64{h})
        return false;
      header = true;
    } else if (!header) {
      return false;
    } else if (chunk.Is("PLTE")) {
      if (!palette.empty() || !deflated.empty() || length == 0 || length % 3 != 0 || length > 3 * 256) return false;
      palette.assign(data, data + length);
    } else if (chunk.Is("IDAT")) {
      // The image data chunks follow each other, after the palette.
      if (dataEnded || palette.empty()) return false;
      deflated.insert(deflated.end(), data, data + length);
    } else {
      if (!deflated.empty()) dataEnded = true;
      // Transparency makes the picture one with alpha, which the library reads.
      if (chunk.Is("tRNS")) return false;
      // A chunk the decoder must understand and this reader does not know.
      if (chunk.Critical() && !chunk.Is("IEND")) return false;
    }
  }
  if (chunks.Damaged()) return false;
  if (!header || deflated.empty()) return false;

  const std::size_t rowBytes = (std::size_t{w} * std::size_t(depth) + 7) / 8;
  std::vector<uchar> rows(std::size_t{h} * (rowBytes + 1));
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return false;
  const std::unique_ptr<z_stream, int (*)(z_stream*)> ending(&stream, inflateEnd);
  stream.next_in = deflated.data();
  stream.avail_in = static_cast<uInt>(deflated.size());
  stream.next_out = rows.data();
  stream.avail_out = static_cast<uInt>(rows.size());
  const int result = inflate(&stream, Z_FINISH);
  // Every row there, and the stream whole (bytes after the last row are damage the library judges).
  if (result != Z_STREAM_END || stream.avail_out != 0) return false;

  const std::size_t entries = palette.size() / 3;
  const std::size_t channels = withAlpha ? 4 : 3;
  std::vector<uchar> colours(entries * channels, 0xFF);
  for (std::size_t i = 0; i < entries; ++i) std::memcpy(&colours[i * channels], &palette[i * 3], 3);
  std::vector<uchar> out(std::size_t{w} * std::size_t{h} * channels);
  std::vector<uchar> zeros(rowBytes, 0);
  const uchar* above = zeros.data();
  const std::size_t outRowBytes = std::size_t{w} * channels;
  for (uint32 y = 0; y < h; ++y) {
    uchar* row = rows.data() + std::size_t{y} * (rowBytes + 1);
    if (!Unfilter(row[0], row + 1, above, rowBytes)) return false;
    uchar* pixel = out.data() + std::size_t{y} * outRowBytes;
    // A row of the same indices as the one above (most rows of flat artwork) has its pixels.
    if (y > 0 && std::memcmp(row + 1, above, rowBytes) == 0) {
      std::memcpy(pixel, pixel - outRowBytes, outRowBytes);
    } else {
      const bool looked = withAlpha ? LookUpRow<4>(row + 1, w, depth, colours.data(), entries, pixel)
                                    : LookUpRow<3>(row + 1, w, depth, colours.data(), entries, pixel);
      if (!looked) return false;
    }
    above = row + 1;
  }
  width = int32(w);
  height = int32(h);
  rgb.swap(out);
  return true;
}

}  // namespace hs::links
