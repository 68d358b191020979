/*
 * Fills both forms of a text once, at construction, through two static converters. Wide sources
 * are encoded to UTF-16, XML sources are decoded to wide text, and narrow ones pass through the
 * wide form first. In the converters only surrogate pairs and code points above U+FFFF change the
 * number of units; the rest map one to one.
 */
#include "common/VyXMLChConv.h"
#include "common/VyUtf16Units.h"

#include "common/VyTextUtils.h"

#include <cstdint>

using vy_utf16::IsHighSurrogate;
using vy_utf16::IsLowSurrogate;
using vy_utf16::kHighSurrogateFirst;
using vy_utf16::kLowSurrogateFirst;
using vy_utf16::kLastCodePoint;

namespace {

constexpr char16_t kReplacement = u'\uFFFD';

} // namespace

VyXMLChConv::VyXMLChConv(const std::wstring& text)
    : xmlText_(ToXMLCh(text))
    , wideText_(text)
{
}

VyXMLChConv::VyXMLChConv(const char* text)
{
    if (text == nullptr)
        return;
    wideText_ = Utf8ToUtf16(text);
    xmlText_ = ToXMLCh(wideText_);
}

VyXMLChConv::VyXMLChConv(const XMLCh* text)
{
    if (text == nullptr)
        return;
    xmlText_ = text;
    wideText_ = ToWide(xmlText_);
}

VyXMLChConv::~VyXMLChConv() = default;

std::u16string VyXMLChConv::ToXMLCh(std::wstring_view text)
{
    std::u16string result;
    result.reserve(text.size());
    for (const wchar_t character : text) {
        const auto codePoint = static_cast<std::uint32_t>(character);
        if (codePoint <= 0xFFFF) {
            result.push_back(static_cast<char16_t>(codePoint));
            continue;
        }
        if (codePoint > kLastCodePoint) {
            result.push_back(kReplacement);
            continue;
        }
        // U+1F600 gives offset 0xF600: the upper ten bits, 0x3D, make 0xD83D and the lower ten,
        // 0x200, make 0xDE00.
        const std::uint32_t offset = codePoint - 0x10000;
        result.push_back(static_cast<char16_t>(kHighSurrogateFirst + (offset >> 10)));
        result.push_back(static_cast<char16_t>(kLowSurrogateFirst + (offset & 0x3FF)));
    }
    return result;
}

std::wstring VyXMLChConv::ToWide(std::u16string_view text)
{
    std::wstring result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint32_t unit = text[i];
        // The bounds test comes before text[i + 1] is read, so a high surrogate at the very end is
        // kept as a lone unit.
        const bool pair = IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
        if (!pair) {
            result.push_back(static_cast<wchar_t>(unit));
            continue;
        }
        const std::uint32_t trail = text[++i];
        result.push_back(static_cast<wchar_t>(
            0x10000 + ((unit - kHighSurrogateFirst) << 10) + (trail - kLowSurrogateFirst)));
    }
    return result;
}
