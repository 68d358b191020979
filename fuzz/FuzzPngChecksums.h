#pragma once
// What the targets that read PNG files do to a mutated input first: every chunk's checksum set
// right, as a writer would have. Otherwise almost every mutation ends at the first checksum and the
// chunks, the inflated rows and their filters are never reached.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <zlib.h>

namespace zel_fuzz
{

/// Sets the checksum of every whole chunk after the signature, up to the first chunk whose length
/// runs past the end. True when a checksum was changed.
inline bool SetPngChecksums(std::vector<std::uint8_t>& png)
{
    const auto bigEndian = [](const std::uint8_t* at) {
        return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) | at[3];
    };
    bool changed = false;
    for (std::size_t at = 8; png.size() >= 12 && at <= png.size() - 12;) {
        const std::size_t length = bigEndian(png.data() + at);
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

} // namespace zel_fuzz
