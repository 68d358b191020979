#pragma once
// UTF-16 code unit ranges, shared by the text, XML and serializer conversions.

#include <cstdint>

namespace vy_utf16 {

inline constexpr std::uint32_t kHighSurrogateFirst = 0xD800;
inline constexpr std::uint32_t kLowSurrogateFirst = 0xDC00;
inline constexpr std::uint32_t kLowSurrogateLast = 0xDFFF;
inline constexpr std::uint32_t kLastCodePoint = 0x10FFFF;

inline constexpr bool IsHighSurrogate(std::uint32_t unit)
{
    return unit >= kHighSurrogateFirst && unit < kLowSurrogateFirst;
}

inline constexpr bool IsLowSurrogate(std::uint32_t unit)
{
    return unit >= kLowSurrogateFirst && unit <= kLowSurrogateLast;
}

} // namespace vy_utf16
