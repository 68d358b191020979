/*
 * Checks number parsing, splitting and replacing on text with tables of input and expected result.
 * The integer rows stand at file level and run through three argument types, while the other
 * tables sit inside their tests. A number that cannot be read whole must surface as std::bad_cast,
 * and an unknown locale name as std::runtime_error.
 */
#include "common/VyConversions.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <typeinfo>

namespace
{
struct IntRow
{
    const wchar_t* text;
    std::optional<int> expected; // nullopt: bad_cast
};

// Blanks around a number are skipped, but text left after it rejects the row: 42x stops at the x
// and 4.5 at the point. 99999999999 is above 2147483647, so it must be refused and not clamped.
const IntRow kIntRows[] = {
    {L"42", 42},         {L"  42  ", 42},      {L"\t-7\n", -7},     {L"+3", 3},
    {L"42x", std::nullopt}, {L"", std::nullopt}, {L"   ", std::nullopt}, {L"4 2", std::nullopt},
    {L"4.5", std::nullopt}, {L"0x1a", std::nullopt}, {L"99999999999", std::nullopt},
};
} // namespace

TEST(VyConversionsTest, IntegersReadWholeInEveryForm)
{
    for (const IntRow& row : kIntRows) {
        const std::wstring wide(row.text);
        // Copying one char per wchar_t is right only because the rows are plain ASCII.
        const std::string narrow(wide.begin(), wide.end());
        SCOPED_TRACE(narrow);
        if (row.expected) {
            EXPECT_EQ(ParseIntForLocale(wide, "C"), *row.expected);
            EXPECT_EQ(ParseIntForLocale(row.text, "C"), *row.expected);
            EXPECT_EQ(ParseIntForLocale(narrow, "C"), *row.expected);
        } else {
            EXPECT_THROW(ParseIntForLocale(wide, "C"), std::bad_cast);
            EXPECT_THROW(ParseIntForLocale(row.text, "C"), std::bad_cast);
            EXPECT_THROW(ParseIntForLocale(narrow, "C"), std::bad_cast);
        }
    }
}

TEST(VyConversionsTest, DoublesReadWholeInTheCLocale)
{
    EXPECT_DOUBLE_EQ(ParseXmlDouble(L"1.5", "C"), 1.5);
    EXPECT_DOUBLE_EQ(ParseXmlDouble(L" -2e3 ", "C"), -2000.0);
    // In the C locale the decimal mark is a point, so 1,5 stops at the comma with text left over.
    for (const wchar_t* bad : {L"1,5", L"abc", L"", L"1.5pt"})
        EXPECT_THROW(ParseXmlDouble(bad, "C"), std::bad_cast);
    EXPECT_THROW(ParseXmlDouble(L"1", "no-such-locale"), std::runtime_error);
}

TEST(VyConversionsTest, SplitString)
{
    using Pieces = std::vector<std::wstring>;
    // Without skipEmpty, n separators give n + 1 pieces: the three in "a;;b;" give four, and an
    // empty text gives one empty piece.
    const struct
    {
        const wchar_t* text;
        const wchar_t* separators;
        bool skipEmpty;
        Pieces expected;
    } rows[] = {
        {L"a;;b;", L";", true, {L"a", L"b"}},
        {L"a;;b;", L";", false, {L"a", L"", L"b", L""}},
        {L"", L";", true, {}},
        {L"", L";", false, {L""}},
        {L";", L";", false, {L"", L""}},
        {L"a,b;c", L",;", true, {L"a", L"b", L"c"}},
        {L"abc", L";", false, {L"abc"}},
        {L"abc", L"", true, {L"abc"}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(SplitString(row.text, row.separators, row.skipEmpty), row.expected) << row.text;
}

TEST(VyConversionsTest, ReplaceAllNoCase)
{
    // An empty search text must leave the input alone, since it would match at each position.
    const struct
    {
        const wchar_t* text;
        const wchar_t* what;
        const wchar_t* with;
        const wchar_t* expected;
    } rows[] = {
        {L"v12V", L"V", L"", L"12"},
        {L"ABCabc", L"bC", L"-", L"A-a-"},
        {L"aaa", L"a", L"aA", L"aAaAaA"}, // inserted text is not searched again
        {L"Hello", L"", L"x", L"Hello"},
    };
    for (const auto& row : rows) {
        std::wstring text(row.text);
        ReplaceAllNoCase(text, row.what, row.with);
        EXPECT_EQ(text, row.expected);
    }
}
