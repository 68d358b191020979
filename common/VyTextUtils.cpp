#include "common/VyTextUtils.h"

#include <utf8.h>

#include <iterator>

namespace {

constexpr std::uint32_t kHighSurrogateFirst = 0xD800;
constexpr std::uint32_t kLowSurrogateFirst = 0xDC00;
constexpr std::uint32_t kLowSurrogateLast = 0xDFFF;

bool IsHighSurrogate(std::uint32_t unit)
{
    return unit >= kHighSurrogateFirst && unit < kLowSurrogateFirst;
}

bool IsLowSurrogate(std::uint32_t unit)
{
    return unit >= kLowSurrogateFirst && unit <= kLowSurrogateLast;
}

std::filesystem::path& ResourcesFolder()
{
    static std::filesystem::path folder;
    return folder;
}

} // namespace

std::string Utf16ToUtf8(const wchar_t* text, std::size_t length)
{
    std::string result;
    if (text == nullptr || length == 0)
        return result;
    result.reserve(length * 3);
    auto out = std::back_inserter(result);
    for (std::size_t i = 0; i < length; ++i) {
        const auto unit = static_cast<std::uint32_t>(text[i]);
        if (IsLowSurrogate(unit))
            throw utf8::invalid_utf16(static_cast<std::uint16_t>(unit));
        if (!IsHighSurrogate(unit)) {
            out = utf8::append(unit, out);
            continue;
        }
        // A high surrogate must be followed by a low one; the pair forms one code point.
        if (i + 1 == length)
            throw utf8::invalid_utf16(static_cast<std::uint16_t>(unit));
        const auto trail = static_cast<std::uint32_t>(text[i + 1]);
        if (!IsLowSurrogate(trail))
            throw utf8::invalid_utf16(static_cast<std::uint16_t>(trail));
        const std::uint32_t codePoint =
            0x10000 + ((unit - kHighSurrogateFirst) << 10) + (trail - kLowSurrogateFirst);
        out = utf8::append(codePoint, out);
        ++i;
    }
    return result;
}

std::string Utf16ToUtf8(std::wstring_view text)
{
    return Utf16ToUtf8(text.data(), text.size());
}

std::wstring Utf8ToUtf16(const char* text, std::size_t length)
{
    std::wstring result;
    if (text == nullptr || length == 0)
        return result;
    std::string clean;
    clean.reserve(length);
    utf8::replace_invalid(text, text + length, std::back_inserter(clean));
    result.reserve(clean.size());
    utf8::utf8to32(clean.begin(), clean.end(), std::back_inserter(result));
    return result;
}

std::wstring Utf8ToUtf16(std::string_view text)
{
    return Utf8ToUtf16(text.data(), text.size());
}

void SetResourcesFolder(const std::filesystem::path& folder)
{
    ResourcesFolder() = folder;
}

std::filesystem::path GetResourcesFolder()
{
    return ResourcesFolder();
}

std::filesystem::path GetFontsFolder()
{
    return GetResourcesFolder() / "Fonts";
}
