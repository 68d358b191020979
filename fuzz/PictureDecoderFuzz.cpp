// Pictures from outside (thumbnails and previews the server sends) read by the decoder every
// screen uses: the header with its size bound, then the pixels. Each input is decoded as it is,
// and once more with every PNG chunk's checksum set right, as a writer would have: otherwise almost
// every mutation of a PNG ends at the first checksum and its image data are never reached.

#include "FuzzProcess.h"
#include "common/picture/VyPictureDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <zlib.h>

namespace {

std::uint32_t BigEndian(const std::uint8_t* at)
{
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) | at[3];
}

// True when a checksum was changed.
bool SetPngChecksums(std::vector<std::uint8_t>& png)
{
    bool changed = false;
    for (std::size_t at = 8; png.size() >= 12 && at <= png.size() - 12;) {
        const std::size_t length = BigEndian(png.data() + at);
        if (length > png.size() - at - 12)
            break;
        std::uint8_t* type = png.data() + at + 4;
        const auto crc = static_cast<std::uint32_t>(crc32(crc32(0, nullptr, 0), type, static_cast<uInt>(length + 4)));
        for (int i = 0; i < 4; ++i) {
            const auto byte = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
            changed = changed || type[4 + length + i] != byte;
            type[4 + length + i] = byte;
        }
        at += 12 + length;
    }
    return changed;
}

void DecodeOnce(const std::uint8_t* data, std::size_t size)
{
    // Bounds small enough that a header alone cannot ask for more memory or time than a run allows.
    VyPictureDecoder::Limits limits;
    limits.maxPixels = 1u << 20;
    limits.maxScans = 64;
    VyPictureDecoder decoder(data, size, limits);
    if (!decoder.ReadHeader()) {
        if (decoder.GetError().empty())
            std::abort(); // every refusal says why
        return;
    }
    const auto width = static_cast<std::size_t>(decoder.GetWidth());
    const auto height = static_cast<std::size_t>(decoder.GetHeight());
    if (width == 0 || height == 0 || width * height > limits.maxPixels)
        std::abort(); // a header beyond the bound is never accepted
    std::vector<std::uint8_t> pixels(width * height * 4);
    if (!decoder.Decode(pixels.data(), width * 4) && decoder.GetError().empty())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zel_fuzz::PrepareProcess();
    DecodeOnce(data, size);
    if (VyPictureDecoder::FormatOf(data, size) != VyPictureDecoder::Format::kPng)
        return 0;
    std::vector<std::uint8_t> png(data, data + size);
    if (SetPngChecksums(png))
        DecodeOnce(png.data(), png.size());
    return 0;
}
