#include "host/export/detail/PngSamples.h"

#include "host/links/detail/PngChunks.h"

namespace hs::exporting {

bool PngSamples::Read(const std::vector<uchar>& png) {
  deflated.clear();
  bool header = false, dataEnded = false;
  links::PngChunkReader chunks(png);
  for (links::PngChunk chunk; chunks.Next(chunk);) {
    const uchar* data = chunk.data;
    if (chunk.Is("IHDR")) {
      if (header || chunk.length != 13) return false;
      width = int32(links::PngNumber(data));
      height = int32(links::PngNumber(data + 4));
      const uchar depth = data[8], colourType = data[9], compression = data[10], filter = data[11], interlace = data[12];
      if (width <= 0 || height <= 0 || depth != 8 || (colourType != 0 && colourType != 2) || compression != 0 ||
          filter != 0 || interlace != 0)
        return false;
      colours = colourType == 0 ? 1 : 3;
      header = true;
    } else if (!header) {
      return false;
    } else if (chunk.Is("IDAT")) {
      // The image data chunks follow each other.
      if (dataEnded) return false;
      deflated.insert(deflated.end(), data, data + chunk.length);
    } else {
      if (!deflated.empty()) dataEnded = true;
      if (chunk.Is("tRNS") || chunk.Is("PLTE")) return false;
      // A chunk the decoder must understand and the host does not know.
      if (chunk.Critical() && !chunk.Is("IEND")) return false;
    }
  }
  return !chunks.Damaged() && header && !deflated.empty();
}

}  // namespace hs::exporting
