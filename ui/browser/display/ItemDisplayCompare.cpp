#include "ui/browser/display/ItemDisplayCompare.h"

#include <ctime>
#include <cwctype>
#include <iomanip>
#include <locale>
#include <sstream>

#include "ui/browser/ZelItem.h"
#include "ui/browser/display/ItemDisplayText.h"

int CompareItemNumbers(std::int64_t a, std::int64_t b)
{
    if (a < b)
        return -1;
    return a > b ? 1 : 0;
}

int CompareItemTexts(const juce::String& a, const juce::String& b)
{
    const int order = a.compareNatural(b, false);
    return CompareItemNumbers(order, 0);
}

namespace {

// The character classes of the toolkit's natural order, with the answers for ASCII (the same in
// every locale) looked up without a library call.
bool IsTextSpace(wchar_t c)
{
    if (c < 0x80)
        return c == L' ' || (c >= L'\t' && c <= L'\r');
    return std::iswspace(static_cast<std::wint_t>(c)) != 0;
}

bool IsTextDigit(wchar_t c)
{
    if (c < 0x80)
        return c >= L'0' && c <= L'9';
    return std::iswdigit(static_cast<std::wint_t>(c)) != 0;
}

bool IsTextLetterOrDigit(wchar_t c)
{
    if (c < 0x80)
        return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
    return std::iswalnum(static_cast<std::wint_t>(c)) != 0;
}

// Two runs of digits not starting with 0: the longer is greater, else the first differing digit.
int CompareDigitRunsByValue(const wchar_t* a, const wchar_t* b)
{
    for (int bias = 0;;) {
        const wchar_t ca = *a++;
        const wchar_t cb = *b++;
        const bool digitA = IsTextDigit(ca);
        const bool digitB = IsTextDigit(cb);
        if (!digitA && !digitB)
            return bias;
        if (!digitA)
            return -1;
        if (!digitB)
            return 1;
        if (ca != cb && bias == 0)
            bias = ca < cb ? -1 : 1;
    }
}

// Two runs of digits of which one starts with 0: compared digit by digit, as fractions are.
int CompareDigitRunsByDigits(const wchar_t* a, const wchar_t* b)
{
    for (;;) {
        const wchar_t ca = *a++;
        const wchar_t cb = *b++;
        const bool digitA = IsTextDigit(ca);
        const bool digitB = IsTextDigit(cb);
        if (!digitA && !digitB)
            return 0;
        if (!digitA)
            return -1;
        if (!digitB)
            return 1;
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
}

// The toolkit's natural order without case (its compareNatural), over null-terminated wide texts:
// white space runs count as one, digit runs by value, letters and digits after other characters.
int CompareNaturally(const wchar_t* a, const wchar_t* b)
{
    for (bool first = true;; first = false) {
        const bool spaceA = IsTextSpace(*a);
        const bool spaceB = IsTextSpace(*b);
        if (!first && spaceA != spaceB) {
            if (*a == 0)
                return -1;
            if (*b == 0)
                return 1;
            return spaceB ? 1 : -1;
        }
        while (IsTextSpace(*a))
            ++a;
        while (IsTextSpace(*b))
            ++b;
        if (IsTextDigit(*a) && IsTextDigit(*b)) {
            const int result = (*a == L'0' || *b == L'0') ? CompareDigitRunsByDigits(a, b) : CompareDigitRunsByValue(a, b);
            if (result != 0)
                return result;
        }
        wchar_t ca = *a++;
        wchar_t cb = *b++;
        if (ca != cb) {
            ca = static_cast<wchar_t>(std::towupper(static_cast<std::wint_t>(ca)));
            cb = static_cast<wchar_t>(std::towupper(static_cast<std::wint_t>(cb)));
        }
        if (ca == cb) {
            if (ca == 0)
                return 0;
            continue;
        }
        const bool alphaNumA = IsTextLetterOrDigit(ca);
        const bool alphaNumB = IsTextLetterOrDigit(cb);
        if (alphaNumB && !alphaNumA)
            return -1;
        if (alphaNumA && !alphaNumB)
            return 1;
        return ca < cb ? -1 : 1;
    }
}

// True when the whole text reads in the format.
bool ReadDate(const std::string& text, const char* format, std::tm& time)
{
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    time = std::tm{};
    stream >> std::get_time(&time, format);
    if (stream.fail())
        return false;
    stream >> std::ws;
    return stream.eof();
}

} // namespace

int CompareItemTexts(const std::wstring& a, const std::wstring& b)
{
    return CompareNaturally(a.c_str(), b.c_str());
}

int CompareItemTexts(const wchar_t* a, const wchar_t* b)
{
    return CompareNaturally(a, b);
}

std::int64_t ItemDateToSeconds(const std::string& text)
{
    std::tm time{};
    if (!ReadDate(text, "%Y-%m-%d %H:%M:%S", time) && !ReadDate(text, "%Y-%m-%d %H:%M", time) &&
        !ReadDate(text, "%Y-%m-%d", time))
        return 0;
    return static_cast<std::int64_t>(timegm(&time));
}

int CompareItemDates(const std::string& a, const std::string& b)
{
    return CompareItemNumbers(ItemDateToSeconds(a), ItemDateToSeconds(b));
}

int CompareItemNameOrId(const ZelItem& a, const ZelItem& b, int column)
{
    if (column == 0)
        return CompareItemTexts(a.GetName(), b.GetName());
    return column == 1 ? CompareItemNumbers(a.GetId(), b.GetId()) : 0;
}
