// A placed picture's file read by the host's own PNG readers (the bytes of a file a document links
// to, or an advert the server sends): the reader of opaque palette PNGs, which unpacks the pixels,
// and the reader of the compressed samples that a PDF takes as they are. Each chunk's checksum is set right before the
// reader sees the file (FuzzPngChecksums.h).

#include "FuzzPngChecksums.h"
#include "FuzzProcess.h"
#include "host/export/detail/PngSamples.h"
#include "host/links/detail/PalettePng.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zel_fuzz::PrepareProcess();
    std::vector<hs::uchar> png(data, data + size);
    zel_fuzz::SetPngChecksums(png);
    hs::int32 width = -1;
    hs::int32 height = -1;
    std::vector<hs::uchar> rgb;
    // Limits small enough that a header alone cannot ask for more memory than the run allows.
    if (hs::links::ReadPalettePng(png, 4096, 4096, 4 * 1024 * 1024, width, height, rgb)) {
        if (width <= 0 || height <= 0 || rgb.size() != static_cast<std::size_t>(width) * height * 3)
            std::abort();
    } else if (!rgb.empty()) {
        std::abort();  // nothing is read from a file it refuses
    }
    hs::exporting::PngSamples samples;
    if (samples.Read(png) && (samples.width <= 0 || samples.height <= 0 || samples.deflated.empty() ||
                              (samples.colours != 1 && samples.colours != 3)))
        std::abort();
    return 0;
}
