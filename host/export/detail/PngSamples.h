#pragma once
// The compressed samples of a PNG file, as a PDF can hold them (host-internal).

#include "host/base/HostTypes.h"

#include <vector>

namespace hs::exporting {

// An 8-bit grey or RGB PNG, or a palette PNG (1, 2, 4 or 8 bits an index), not interlaced, without
// transparency: its image data is a zlib stream of rows, each led by its PNG filter byte, which a
// PDF reads as FlateDecode with predictor 15 (a palette PNG's in an indexed colour space of its
// colour table). Written into a PDF as it is, the picture is neither decoded nor compressed again.
struct PngSamples {
  int32 width = 0;
  int32 height = 0;
  int32 colours = 0;  // 1 grey or palette indices, 3 RGB
  int32 bitsPerSample = 8;
  std::vector<uchar> palette;  // a palette PNG's colour table, 3 bytes (RGB) an entry; else empty
  std::vector<uchar> deflated;

  // Reads the file's chunks (checksums tested); false when it is no such PNG or is damaged.
  bool Read(const std::vector<uchar>& png);
};

}  // namespace hs::exporting
