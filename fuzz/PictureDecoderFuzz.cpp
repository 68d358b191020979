// Pictures from outside (thumbnails and previews the server sends) read by the decoder every
// screen uses: the header with its size bound, then the pixels. Each input is decoded as it is,
// and a PNG once more with its chunks' checksums set right (FuzzPngChecksums.h).

#include "FuzzPngChecksums.h"
#include "FuzzProcess.h"
#include "common/picture/VyPictureDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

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
    if (zel_fuzz::SetPngChecksums(png))
        DecodeOnce(png.data(), png.size());
    return 0;
}
