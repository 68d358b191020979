// The "C"-locale number helpers of common: each call imbues its own stream, so the answers stay the
// same while the process runs under a locale with a decimal comma and grouping.
#include "common/VyConversions.h"
#include "common/VyTextUtils.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <locale>
#include <optional>
#include <string>
#include <typeinfo>

namespace {

// Must be installed on the machine that runs the tests: std::locale raises std::runtime_error for
// a name the system does not know.
constexpr const char* kSpanish = "es_ES.UTF-8";

// Sets the global C++ locale and the C library's locale for the life of the object.
class ScopedGlobalLocale
{
public:
    explicit ScopedGlobalLocale(const char* name)
        : previous_(std::locale::global(std::locale(name))), previousC_(std::setlocale(LC_ALL, nullptr))
    {
        std::setlocale(LC_ALL, name);
    }
    ~ScopedGlobalLocale()
    {
        std::locale::global(previous_);
        std::setlocale(LC_ALL, previousC_.c_str());
    }
    ScopedGlobalLocale(const ScopedGlobalLocale&) = delete;
    ScopedGlobalLocale& operator=(const ScopedGlobalLocale&) = delete;

private:
    std::locale previous_;
    std::string previousC_;
};

// The call is stored, not its result, so the helper runs inside CheckAllRows, under whatever
// global locale the running test has set by then.
struct TextRow {
    const char* what;
    std::function<std::wstring()> call;
    std::optional<std::wstring> expected; // nullopt: std::bad_cast
};

struct NumberRow {
    const char* what;
    // The integer helpers' results are held as double too. That is exact for the values listed
    // here, but beyond 2^53 it would not be, so large 64-bit values have their own test,
    // Int64IsReadExactly.
    std::function<double()> call;
    std::optional<double> expected; // nullopt: std::bad_cast
};

const TextRow kTextRows[] = {
    {"int -5", [] { return FormatIntForLocale(-5, "C"); }, L"-5"},
    {"int without grouping", [] { return FormatIntForLocale(1234567, "C"); }, L"1234567"},
    {"int as the older name", [] { return FormatIntForLocale(1234567, "C"); }, FormatNumberForLocale(1234567, "C")},
    {"int unknown locale", [] { return FormatIntForLocale(1, "no_SUCH.locale"); }, std::nullopt},
    {"double 12.5", [] { return FormatDoubleForLocale(12.5, "C"); }, L"12.500000"},
    {"double -3", [] { return FormatDoubleForLocale(-3, "C"); }, L"-3.000000"},
    {"double 0.1", [] { return FormatDoubleForLocale(0.1, "C"); }, L"0.100000"},
    {"double without grouping", [] { return FormatDoubleForLocale(1234567.25, "C"); }, L"1234567.250000"},
    {"double unknown locale", [] { return FormatDoubleForLocale(1, "no_SUCH.locale"); }, std::nullopt},
};

// Spaces around a number are accepted, but any other leftover raises std::bad_cast: L"2,5" under
// "C" stops at the comma, and L"42x" stops at the letter. Empty text and overflow fail in the same
// way. The long helper is held to 32 bits whatever the platform's long is: -2147483648 is read,
// 2147483648 is one too many. For int64 the first value too large is 2^63, 9223372036854775808.
const NumberRow kNumberRows[] = {
    {"long spaces", [] { return ParseLongForLocale(L" 42 ", "C"); }, 42},
    {"long negative", [] { return ParseLongForLocale(L"-2147483648", "C"); }, -2147483648.0},
    {"long trailing letter", [] { return ParseLongForLocale(L"42x", "C"); }, std::nullopt},
    {"long empty", [] { return ParseLongForLocale(L"", "C"); }, std::nullopt},
    {"long beyond 32 bits", [] { return ParseLongForLocale(L"2147483648", "C"); }, std::nullopt},
    {"long unknown locale", [] { return ParseLongForLocale(L"1", "no_SUCH.locale"); }, std::nullopt},
    {"int64 trailing letter", [] { return double(ParseInt64ForLocale(L"1x", "C")); }, std::nullopt},
    {"int64 empty", [] { return double(ParseInt64ForLocale(L"", "C")); }, std::nullopt},
    {"int64 beyond 64 bits", [] { return double(ParseInt64ForLocale(L"9223372036854775808", "C")); }, std::nullopt},
    {"int64 negative", [] { return double(ParseInt64ForLocale(L"-5", "C")); }, -5},
    {"double leading space", [] { return ParseDoubleForLocale(L" 2.5", "C"); }, 2.5},
    {"double trailing space", [] { return ParseDoubleForLocale(L"1.5 ", "C"); }, 1.5},
    {"double exponent", [] { return ParseDoubleForLocale(L"1e3", "C"); }, 1000},
    {"double decimal comma", [] { return ParseDoubleForLocale(L"2,5", "C"); }, std::nullopt},
    {"double trailing letter", [] { return ParseDoubleForLocale(L"1.5x", "C"); }, std::nullopt},
    {"double empty", [] { return ParseDoubleForLocale(L"", "C"); }, std::nullopt},
    {"double unknown locale", [] { return ParseDoubleForLocale(L"1", "no_SUCH.locale"); }, std::nullopt},
};

// Shared by the tests with and without a Spanish global locale, so both demand identical answers.
// The EXPECT macros let the remaining rows run after a failure, and the trace names the row that
// failed.
void CheckAllRows()
{
    for (const TextRow& row : kTextRows) {
        SCOPED_TRACE(row.what);
        if (row.expected)
            EXPECT_EQ(row.call(), *row.expected);
        else
            EXPECT_THROW(row.call(), std::bad_cast);
    }
    for (const NumberRow& row : kNumberRows) {
        SCOPED_TRACE(row.what);
        if (row.expected)
            EXPECT_EQ(row.call(), *row.expected);
        else
            EXPECT_THROW(row.call(), std::bad_cast);
    }
}

} // namespace

TEST(LocaleNumberHelpersTest, CLocaleAnswers)
{
    CheckAllRows();
}

TEST(LocaleNumberHelpersTest, SameAnswersUnderASpanishGlobalLocale)
{
    const ScopedGlobalLocale spanish(kSpanish);
    // Guards the premise: if the global locale did not really use a decimal comma, the rows below
    // would pass without showing that the helpers ignore it.
    ASSERT_EQ(std::use_facet<std::numpunct<wchar_t>>(std::locale()).decimal_point(), L',');
    CheckAllRows();
}

TEST(LocaleNumberHelpersTest, NamedLocaleIsUsed)
{
    // The locale passed is the one applied: a Spanish stream writes a decimal comma.
    EXPECT_EQ(FormatDoubleForLocale(2.5, kSpanish), L"2,500000");
    // The same text is refused under "C" in kNumberRows, because there the comma ends the number
    // after the 2.
    EXPECT_EQ(ParseDoubleForLocale(L"2,5", kSpanish), 2.5);
}

TEST(LocaleNumberHelpersTest, Int64IsReadExactly)
{
    // 2^53 + 1 has no double of its own: the value must not pass through floating point.
    EXPECT_EQ(ParseInt64ForLocale(L" 9007199254740993 ", "C"), std::int64_t{9007199254740993});
    // One above the smallest 64-bit value. As a double it would round to -9223372036854775808, so
    // a detour through floating point would show here as well.
    EXPECT_EQ(ParseInt64ForLocale(L"-9223372036854775807", "C"), std::int64_t{-9223372036854775807});
}
