// The comparisons of the item displays: numbers in 64 bits, natural text order, server dates.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/browser/display/ItemDisplayCompare.h"

namespace item_display_compare_test {

TEST(ItemDisplayCompare, NumbersAnswerTheSignWithoutOverflow)
{
    // The operands are 64 bits wide because a 32-bit subtraction would overflow: INT_MIN - INT_MAX
    // is -4294967295. The booleans of one row arrive as 1 and 0.
    struct Row
    {
        std::int64_t a;
        std::int64_t b;
        int expected;
    };
    for (const Row& row : std::vector<Row>{{INT_MIN, INT_MAX, -1},
                                           {INT_MAX, INT_MIN, 1},
                                           {INT_MIN, INT_MIN, 0},
                                           {0, 1, -1},
                                           {true, false, 1},
                                           {-7, -7, 0}})
        EXPECT_EQ(CompareItemNumbers(row.a, row.b), row.expected) << row.a << " vs " << row.b;
}

TEST(ItemDisplayCompare, TextsCompareNaturallyWithoutCase)
{
    // Runs of digits count as numbers, so "item9" comes before "item10" although '9' is greater
    // than '1' as a character. Case is ignored: "abc" against "ABD" is decided by c before d.
    struct Row
    {
        const char* a;
        const char* b;
        int expected;
    };
    for (const Row& row : std::vector<Row>{{"item9", "item10", -1},
                                           {"item10", "item9", 1},
                                           {"Item9", "item9", 0},
                                           {"abc", "ABD", -1},
                                           {"", "a", -1},
                                           {"page 2", "page 11", -1}})
        EXPECT_EQ(CompareItemTexts(row.a, row.b), row.expected) << row.a << " vs " << row.b;
}

// Sorting compares wide texts without building toolkit strings; the order must stay the toolkit's
// own natural order, white space, leading zeros, punctuation, case and accents included.
TEST(ItemDisplayCompare, WideTextsOrderAsTheToolkitsNaturalOrder)
{
    const std::vector<std::wstring> texts{L"",          L"a",          L"A",          L"item9",      L"item10",
                                          L"Item 9",    L"item  9",    L" item9",     L"item9 ",     L"item09",
                                          L"item009",   L"item0",      L"item.5",     L"item_5",     L"item-5",
                                          L"photo 12 a.jpg", L"photo 12 B.jpg", L"photo 120 a.jpg", L"0.25", L"0.3",
                                          L"007",       L"7",          L"\u00e9t\u00e9",   L"\u00c9T\u00c9",   L"ete",
                                          L"\u00fcber",   L"zebra",      L"Zebra 2",    L"zebra 10",   L"a\tb",
                                          L"a b",       L"ab",         L"12345678901234567890", L"12345678901234567891",
                                          L"x\u0663",      L"x3",         L"!",          L"~tilde",     L"a\u00a0b"};
    for (const std::wstring& a : texts)
        for (const std::wstring& b : texts) {
            const int toolkit = juce::String(a.c_str()).compareNatural(juce::String(b.c_str()), false);
            // The toolkit promises only the sign of its result, so it is reduced to -1, 0 or 1
            // before the comparison.
            const int expected = toolkit < 0 ? -1 : (toolkit > 0 ? 1 : 0);
            EXPECT_EQ(CompareItemTexts(a, b), expected)
                << juce::String(a.c_str()) << " vs " << juce::String(b.c_str());
        }
}

TEST(ItemDisplayCompare, DatesReadInEachServerFormatAndOrderAcrossTheCenturies)
{
    // Seconds count from 1970 without a time zone shift: one day is 86400, so 00:00:01 on January
    // 2 gives 86401. The dates in 1901 and 2038 lie just outside the signed 32-bit range. Text
    // that does not parse as a whole, trailing words included, gives 0.
    struct Row
    {
        const char* text;
        std::int64_t seconds;
    };
    for (const Row& row : std::vector<Row>{{"1970-01-02 00:00:01", 86401},
                                           {"1970-01-02 00:01", 86460},
                                           {"1970-01-02", 86400},
                                           {"1901-12-13", -2147558400},
                                           {"2038-01-20 00:00:00", 2147558400},
                                           {"", 0},
                                           {"yesterday", 0},
                                           {"1970-01-02 junk", 0}})
        EXPECT_EQ(ItemDateToSeconds(row.text), row.seconds) << row.text;

    // These two moments are 4295116800 seconds apart, more than 32 bits can hold, so both the
    // values and their comparison need 64 bits. In the last check a time without seconds equals
    // the same time with :00.
    EXPECT_EQ(CompareItemDates("1901-12-13 10:00:00", "2038-01-20 10:00:00"), -1);
    EXPECT_EQ(CompareItemDates("2038-01-20", "1901-12-13"), 1);
    EXPECT_EQ(CompareItemDates("2001-05-06 07:08", "2001-05-06 07:08:00"), 0);
}

} // namespace item_display_compare_test
