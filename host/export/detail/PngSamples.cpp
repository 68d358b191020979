#include "host/export/detail/PngSamples.h"

#include "host/links/detail/PngChunks.h"

namespace hs::exporting {

bool PngSamples::Read(const std::vector<uchar>& png) {
  deflated.clear();
  palette.clear();
  bool header = false, dataEnded = false, indexed = false;
  links::PngChunkReader chunks(png);
  for (links::PngChunk chunk; chunks.Next(chunk);) {
    const uchar* data = chunk.data;
    if (chunk.Is("IHDR")) {
      if (header || chunk.length != 13) return false;
      width = int32(links::PngNumber(data));
      height = int32(links::PngNumber(data + 4));
      const uchar depth = data[8], colourType = data[9], compression = data[10], filter = data[11], interlace = data[12];
      indexed = colourType == 3;
      const bool depthFits = indexed ? (depth == 1 || depth == 2 || depth == 4 || depth == 8) : depth == 8;
      if (width <= 0 || height <= 0 || !depthFits || (colourType != 0 && colourType != 2 && !indexed) ||
          compression != 0 || filter != 0 || interlace != 0)
        return false;
      colours = colourType == 2 ? 3 : 1;
      bitsPerSample = depth;
      header = true;
    } else if (!header) {
      return false;
    } else if (chunk.Is("PLTE")) {
      // A palette PNG's colour table comes once, before its image data, with at most as many
      // entries as its indices reach (another PNG with one is decoded, as before).
      if (!indexed) return false;
      if (!palette.empty() || !deflated.empty() || chunk.length == 0 || chunk.length % 3 != 0 ||
          chunk.length > 3 * (std::size_t{1} << bitsPerSample))
        return false;
      palette.assign(data, data + chunk.length);
    } else if (chunk.Is("IDAT")) {
      // The image data chunks follow each other (a palette PNG's after its colour table).
      if (dataEnded || (indexed && palette.empty())) return false;
      deflated.insert(deflated.end(), data, data + chunk.length);
    } else {
      if (!deflated.empty()) dataEnded = true;
      if (chunk.Is("tRNS")) return false;
      // A chunk the decoder must understand and the host does not know.
      if (chunk.Critical() && !chunk.Is("IEND")) return false;
    }
  }
  return !chunks.Damaged() && header && !deflated.empty();
}

}  // namespace hs::exporting
