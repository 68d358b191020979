/*
 * Reads numbers from text through string streams, and splits and replaces wide text. The parsers
 * differ in text type, value type and the way the locale is made, but share ReadWhole for the
 * reading and the check of what follows the number. SplitString and ReplaceAllNoCase work on their
 * own, without a stream.
 */
#include "common/VyConversions.h"

#include "common/detail/NamedLocale.h"

#include <cwctype>
#include <locale>
#include <sstream>
#include <typeinfo>

namespace
{
// Reads one value of type T from the whole text; only white space may follow it.
template <typename T, typename Char>
T ReadWhole(std::basic_string<Char> text, const std::locale& locale)
{
    std::basic_istringstream<Char> stream(std::move(text));
    stream.imbue(locale);
    T value{};
    stream >> value;
    if (stream.fail())
        throw std::bad_cast();
    // A number that ends the text has already set eofbit, and skipping white space may then set
    // failbit, so the test below asks for eof, not fail. "12 " passes; "12a" stops at the letter
    // and throws.
    stream >> std::ws;
    if (!stream.eof())
        throw std::bad_cast();
    return value;
}

// Lowers character by character, so the length stays the same and positions found in the result
// hold in the original.
std::wstring ToLower(const std::wstring& text)
{
    std::wstring lower(text);
    for (wchar_t& c : lower)
        c = static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(c)));
    return lower;
}
} // namespace

int ParseIntForLocale(const std::wstring& text, const char* localeName)
{
    return ReadWhole<int>(text, std::locale(localeName));
}

int ParseIntForLocale(const wchar_t* text, const char* localeName)
{
    // A null text is read as an empty one, which holds no number and so throws std::bad_cast.
    return ReadWhole<int>(std::wstring(text != nullptr ? text : L""), std::locale(localeName));
}

int ParseIntForLocale(const std::string& text, const char* localeName)
{
    return ReadWhole<int>(text, std::locale(localeName));
}

double ParseXmlDouble(const wchar_t* text, const char* localeName)
{
    return ReadWhole<double>(std::wstring(text != nullptr ? text : L""), std::locale(localeName));
}

std::int32_t ParseLongForLocale(const std::wstring& text, const std::string& localeName)
{
    return ReadWhole<std::int32_t>(text, vy_detail::MakeNamedLocale(localeName.c_str()));
}

double ParseDoubleForLocale(const std::wstring& text, const std::string& localeName)
{
    return ReadWhole<double>(text, vy_detail::MakeNamedLocale(localeName.c_str()));
}

std::int64_t ParseInt64ForLocale(const std::wstring& text, const std::string& localeName)
{
    return ReadWhole<std::int64_t>(text, vy_detail::MakeNamedLocale(localeName.c_str()));
}

std::vector<std::wstring> SplitString(const std::wstring& text, const std::wstring& separators,
                                      bool skipEmpty)
{
    std::vector<std::wstring> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find_first_of(separators, start);
        const std::size_t stop = end == std::wstring::npos ? text.size() : end;
        // With "-" as separator and skipEmpty, "a--b" gives "a" and "b"; the middle piece has stop
        // equal to start.
        if (!skipEmpty || stop > start)
            pieces.push_back(text.substr(start, stop - start));
        if (end == std::wstring::npos)
            return pieces;
        start = end + 1;
    }
}

void ReplaceAllNoCase(std::wstring& text, const std::wstring& what, const std::wstring& with)
{
    if (what.empty())
        return;
    std::wstring lowerText = ToLower(text);
    const std::wstring lowerWhat = ToLower(what);
    const std::wstring lowerWith = ToLower(with);
    std::size_t position = 0;
    // Both strings get the same edit to keep positions aligned, and stepping past the inserted
    // text ends the loop even when with contains what. Removing "ab" from "aabb" leaves "ab",
    // since the search resumes at index 1.
    while ((position = lowerText.find(lowerWhat, position)) != std::wstring::npos) {
        text.replace(position, what.size(), with);
        lowerText.replace(position, what.size(), lowerWith);
        position += with.size();
    }
}
