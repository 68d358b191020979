// A placed picture's file read by the host's own PNG readers (the bytes of a file a document links
// to, or an advert the server sends): the reader of opaque palette PNGs, which unpacks the pixels,
// and the reader of the compressed samples that a PDF takes as they are. Each chunk's checksum is set right before the
// reader sees the file, as a writer would have: otherwise almost every mutation ends at the first
// checksum and the chunks, the inflated rows and their filters are never reached.

#include "FuzzProcess.h"
#include "host/export/detail/PngSamples.h"
#include "host/links/detail/PalettePng.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <zlib.h>

namespace {

std::uint32_t BigEndian(const hs::uchar* at)
{
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) | at[3];
}

void SetChecksums(std::vector<hs::uchar>& png)
{
    for (std::size_t at = 8; png.size() >= 12 && at <= png.size() - 12;) {
        const std::size_t length = BigEndian(png.data() + at);
        if (length > png.size() - at - 12)
            return;
        hs::uchar* type = png.data() + at + 4;
        const auto crc = static_cast<std::uint32_t>(crc32(crc32(0, nullptr, 0), type, static_cast<uInt>(length + 4)));
        for (int i = 0; i < 4; ++i)
            type[4 + length + i] = static_cast<hs::uchar>(crc >> (24 - 8 * i));
        at += 12 + length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zel_fuzz::PrepareProcess();
    std::vector<hs::uchar> png(data, data + size);
    SetChecksums(png);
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
