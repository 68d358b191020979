#pragma once
// The pixels of an opaque palette PNG, read without an image library (host-internal).

#include "host/base/HostTypes.h"

#include <vector>

namespace hs::links {

// Reads an opaque palette PNG (colour type 3 at 1, 2, 4 or 8 bits, not interlaced, without a
// transparency chunk; chunk checksums tested) into 8-bit RGB rows, or RGBA ones with every alpha
// 255 when withAlpha is set: its image data inflated, each row's PNG filter undone and every
// index looked up in the palette. The common form of flat artwork such as adverts, which
// GraphicsMagick decodes many times slower (every pixel through its 16-bit pixel cache). False,
// with nothing read, for any other PNG, a damaged one (a short or broken image stream, an index
// past the palette) or one larger than the limits (checked before anything is unpacked): the
// caller then decodes it with the library, which reports what is wrong.
bool ReadPalettePng(const std::vector<uchar>& png, int64 maxWidth, int64 maxHeight, int64 maxPixels, int32& width,
                    int32& height, std::vector<uchar>& rgb, bool withAlpha = false);

}  // namespace hs::links
