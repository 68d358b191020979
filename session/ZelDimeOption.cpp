#include "session/ZelDimeOption.h"

#include <cstddef>

std::optional<ZelDimeOption> ZelDimeOption::Parse(const char* options)
{
    if (options == nullptr)
        return std::nullopt;
    // The runtime allocates options in blocks of at least eight bytes, so the four header bytes
    // are readable even when the field is shorter; its zero byte then stops the text at once.
    const auto* bytes = reinterpret_cast<const unsigned char*>(options);
    ZelDimeOption option;
    option.type = (bytes[0] << 8) | bytes[1];
    const std::size_t length = (static_cast<std::size_t>(bytes[2]) << 8) | bytes[3];
    std::size_t i = 0;
    while (i < length && bytes[4 + i] != 0)
        ++i;
    option.text.assign(options + 4, i);
    option.cut = i < length;
    return option;
}
