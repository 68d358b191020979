#include "ui/toolkit/VyTextOrder.h"

#include <algorithm>
#include <cwctype>

namespace
{
// The base letters of U+00E0 to U+00FF (the division sign and thorn stay themselves).
constexpr wchar_t kLatin1Bases[] = L"aaaaaaaceeeeiiiidnooooo\u00f7ouuuuy\u00fey";
// The base letters of U+0100 to U+017F, Latin Extended-A.
constexpr wchar_t kLatinExtendedABases[] =
    L"aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiiiiijjkkkllllllllllnnnnnnnnnoooooooorrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";

std::wint_t Lower(wchar_t c)
{
    // Latin-1 capitals (not the multiplication sign) also where the locale's towlower knows ASCII only.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<std::wint_t>(c + 0x20);
    return std::towlower(static_cast<std::wint_t>(c));
}

// The letter without case and accents: "Á", "á" and "a" are one letter at the first level.
std::wint_t Base(wchar_t c)
{
    const std::wint_t lower = Lower(c);
    if (lower >= 0xE0 && lower <= 0xFF)
        return static_cast<std::wint_t>(kLatin1Bases[lower - 0xE0]);
    if (lower >= 0x100 && lower <= 0x17F)
        return static_cast<std::wint_t>(kLatinExtendedABases[lower - 0x100]);
    return lower;
}
} // namespace

bool IsLessIgnoringCase(std::wstring_view a, std::wstring_view b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t index = 0; index < common; ++index)
    {
        const std::wint_t left = Base(a[index]);
        const std::wint_t right = Base(b[index]);
        if (left != right)
            return left < right;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    // The same letters: the accents decide, unaccented first.
    for (std::size_t index = 0; index < common; ++index)
    {
        const std::wint_t left = Lower(a[index]);
        const std::wint_t right = Lower(b[index]);
        if (left != right)
            return left < right;
    }
    return false;
}
