/*
 * Checks the text helpers one function at a time, mostly by running tables of inputs against exact
 * expected bytes, strings or numbers. Bad text meets three policies: the UTF-8 decoder puts U+FFFD
 * in its place, the strict encoder throws, and the lossy encoder substitutes. Wide strings hold
 * one code point per wchar_t, so values such as 0x1F600 need a 32-bit wchar_t. There is no
 * fixture, and the folder test at the end leaves its setting in place for whatever runs after it.
 */
#include "common/VyTextUtils.h"

#include <gtest/gtest.h>
#include <utf8.h>

#include <cmath>
#include <regex>
#include <set>
#include <stdexcept>
#include <thread>

namespace {

struct Utf8Row {
    std::string bytes;
    std::wstring wide;
};

TEST(VyTextUtilsTest, Utf8ToWideReplacesInvalidSequences)
{
    // Literals such as "A\xFF" "B" are split because a hex escape takes every hex digit that
    // follows, so an unsplit B would become part of the number. The last row gives explicit
    // lengths, since a plain literal would stop at its NUL.
    const Utf8Row rows[] = {
        {"", L""},
        {"plain", L"plain"},
        {"A\xFF" "B", L"A\uFFFDB"},
        {"\xE2\x82", L"\uFFFD"},                           // truncated three-byte sequence
        {"\xC3\xA9t\xC3\xA9", L"\u00E9t\u00E9"},
        {"\xE2\x82\xAC", L"\u20AC"},
        {"\xF0\x9F\x98\x80", std::wstring(1, static_cast<wchar_t>(0x1F600))},
        {"\xED\xA0\x80", L"\uFFFD"},                       // encoded surrogate
        {"x\xC0\xAFy", L"x\uFFFDy"},                       // overlong encoding: one sequence
        {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Utf8ToUtf16(row.bytes), row.wide) << "input of " << row.bytes.size() << " bytes";
    EXPECT_EQ(Utf8ToUtf16(nullptr, 0), L"");
}

TEST(VyTextUtilsTest, WideToUtf8CombinesPairsAndRejectsLoneSurrogates)
{
    EXPECT_EQ(Utf16ToUtf8(L"\u00E9\u20AC"), "\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(Utf16ToUtf8(std::wstring(1, static_cast<wchar_t>(0x1F600))), "\xF0\x9F\x98\x80");
    // The pair stands for the same code point as the single value above: 0x1F600 - 0x10000 =
    // 0xF600, whose upper ten bits 0x3D give 0xD83D and lower ten bits 0x200 give 0xDE00. Both
    // spellings must produce the same four bytes, not two three-byte sequences.
    const std::wstring pair{L'a', static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDE00)};
    EXPECT_EQ(Utf16ToUtf8(pair), "a\xF0\x9F\x98\x80");

    const std::wstring lone[] = {
        {L'a', static_cast<wchar_t>(0xD83D)},             // high surrogate at the end
        {static_cast<wchar_t>(0xDE00), L'a'},             // low surrogate alone
        {static_cast<wchar_t>(0xD83D), L'a'},             // high surrogate followed by a non-surrogate
    };
    for (const auto& text : lone) {
        // A try block is used instead of EXPECT_THROW so that the message can be compared as well
        // as the type.
        try {
            Utf16ToUtf8(text);
            ADD_FAILURE() << "no error for a lone surrogate";
        } catch (const utf8::invalid_utf16& error) {
            EXPECT_STREQ(error.what(), "Invalid UTF-16");
        }
    }
}

TEST(VyTextUtilsTest, LossyWideToUtf8CombinesPairsAndReplacesWhatCannotBeConverted)
{
    const std::wstring pair{L'a', static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDE00)};
    EXPECT_EQ(Utf16ToUtf8Lossy(pair), "a\xF0\x9F\x98\x80");
    // The high surrogate is followed by a letter, so it is replaced alone and the letter survives.
    // The later low surrogate and the value past 0x10FFFF get one U+FFFD each, which makes four
    // inputs give four outputs.
    const std::wstring bad{static_cast<wchar_t>(0xD83D), L'a', static_cast<wchar_t>(0xDE00),
                           static_cast<wchar_t>(0x110000)};
    EXPECT_EQ(Utf16ToUtf8Lossy(bad), "\xEF\xBF\xBD" "a" "\xEF\xBF\xBD" "\xEF\xBF\xBD");
}

TEST(VyTextUtilsTest, Utf8RoundTripKeepsEveryPlane)
{
    std::wstring all;
    // The values sit at the edges where the UTF-8 length changes: 0x7F takes one byte, 0x80 and
    // 0x7FF two, 0x800 three and 0x10000 four. 0xD7FF and 0xE000 are the neighbours of the
    // surrogate range, which the strict encoder would reject.
    for (wchar_t c : {0x1, 0x7F, 0x80, 0x7FF, 0x800, 0xD7FF, 0xE000, 0xFFFD, 0x10000, 0x10FFFF})
        all += c;
    EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(all)), all);
}

TEST(VyTextUtilsTest, MacRomanToUtf8)
{
    EXPECT_EQ(MacRomanToUtf8(""), "");
    EXPECT_EQ(MacRomanToUtf8("plain ASCII"), "plain ASCII");
    // 0x8E e-acute, 0xA5 bullet, 0xDB euro sign, 0xE9 E-grave.
    EXPECT_EQ(MacRomanToUtf8("caf\x8E \xA5 \xDB \xE9"), "caf\xC3\xA9 \xE2\x80\xA2 \xE2\x82\xAC \xC3\x88");
    // Far beyond the first buffer: every byte grows to three, so the buffer doubles several times.
    const std::string bullets(5000, '\xA5');
    std::string expected;
    for (int i = 0; i < 5000; ++i)
        expected += "\xE2\x80\xA2";
    EXPECT_EQ(MacRomanToUtf8(bullets), expected);
    // Has to follow the 5000-byte call: a short input right after a long one shows leftovers in
    // the buffer or converter.
    EXPECT_EQ(MacRomanToUtf8("\x8E"), "\xC3\xA9") << "converter state carried over from the last call";
}

TEST(VyTextUtilsTest, MacRomanConvertersArePerThread)
{
    std::vector<std::thread> threads;
    // One slot per thread, sized before any thread starts, so the counters need no lock. They are
    // read only after every join.
    std::vector<int> failures(4, 0);
    for (std::size_t t = 0; t < failures.size(); ++t)
        threads.emplace_back([&failures, t] {
            // Each 0x8E byte becomes two UTF-8 bytes, so the last pass turns 200 bytes into 400.
            // The growing length keeps the threads busy with different sizes at the same time.
            for (int i = 0; i < 200; ++i)
                if (MacRomanToUtf8(std::string(i + 1, '\x8E')).size() != static_cast<std::size_t>(i + 1) * 2)
                    ++failures[t];
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

TEST(VyTextUtilsTest, Base64Encode)
{
    // The rows cover each remainder of length divided by three, hence two, one or no padding
    // signs. The last one regroups 24 bits as 62, 63, 62, 63, reaching the two non-alphanumeric
    // symbols "+" and "/".
    const std::pair<std::string, std::string> rows[] = {
        {"", ""},        {"f", "Zg=="},         {"fo", "Zm8="},          {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {"\xFB\xFF\xBF", "+/+/"},
    };
    for (const auto& [input, expected] : rows) {
        EXPECT_EQ(Base64Encode(input.data(), input.size()), expected) << input;
        EXPECT_EQ(Base64Encode(std::vector<std::uint8_t>(input.begin(), input.end())), expected) << input;
    }
}

TEST(VyTextUtilsTest, Sha1Base64OfKnownVectors)
{
    EXPECT_EQ(ComputeSha1Base64("abc", 3), "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
    EXPECT_EQ(ComputeSha1Base64("", 0), "2jmj7l5rSw0yVb/vlWAYkK/YBwk=");
    const std::string pixels(100000, '\x7F');
    const std::string fingerprint = ComputeSha1Base64(pixels.data(), pixels.size());
    // A SHA-1 digest has 20 bytes: six groups of three and two left over, so 7 * 4 = 28 characters
    // ending in a single "=".
    EXPECT_EQ(fingerprint.size(), 28u);
    EXPECT_EQ(fingerprint.back(), '=');
}

TEST(VyTextUtilsTest, GuidStringsAreLowerCaseAndUnique)
{
    const std::wregex shape(L"[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    std::set<std::wstring> seen;
    for (int i = 0; i < 100; ++i) {
        const std::wstring guid = CreateGuidString();
        EXPECT_TRUE(std::regex_match(guid, shape)) << Utf16ToUtf8(guid);
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(VyTextUtilsTest, ParseHexValue)
{
    // Parsing stops at the first character that is not a hex digit, so "1g" gives 1. The accepted
    // range is that of a signed 16-bit number although the result is unsigned: "-1" wraps to
    // 0xFFFF, while "8000" is one past 0x7FFF and throws.
    const std::pair<const char*, std::uint16_t> rows[] = {
        {"", 0},     {"ff", 255},    {"FF", 255},   {"7fff", 32767}, {"1g", 1},
        {" 0a", 10}, {"00", 0},      {"-1", 0xFFFF}, {"-8000", 0x8000},
    };
    for (const auto& [text, expected] : rows)
        EXPECT_EQ(ParseHexValue(text), expected) << text;
    // A lone space is an error, unlike the empty text above, which gives 0.
    for (const char* bad : {"8000", "ffff", "g1", "zz", " "}) {
        try {
            ParseHexValue(bad);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "stream decode failure") << bad;
        }
    }
}

TEST(VyTextUtilsTest, FormatNumberForLocale)
{
    EXPECT_EQ(FormatNumberForLocale(-12, "C"), L"-12");
    EXPECT_EQ(FormatNumberForLocale(1024, "C"), L"1024");
    EXPECT_EQ(FormatNumberForLocale(0, "C"), L"0");
    EXPECT_THROW(FormatNumberForLocale(1, "no_SUCH.locale"), std::runtime_error);
}

TEST(VyTextUtilsTest, RoundToDecimalsRoundsHalvesAwayFromZero)
{
    struct Row {
        double x;
        int digits;
        double expected;
    };
    // 0.125 is exact in binary and so a true tie; rounding halves to even would give 0.12 instead
    // of 0.13.
    const Row rows[] = {
        {0.125, 2, 0.13},  {-0.125, 2, -0.13}, {2.345, 2, 2.35},   {-2.345, 2, -2.35},
        {-2.344, 2, -2.34}, {1.5, 1, 1.5},     {0.05, 1, 0.1},     {1.23456789, 7, 1.2345679},
        {0.0, 3, 0.0},      {12.0, 4, 12.0},
    };
    for (const auto& row : rows)
        EXPECT_DOUBLE_EQ(RoundToDecimals(row.x, row.digits), row.expected) << row.x << " with " << row.digits;
}

TEST(VyTextUtilsTest, CalcPercentageInHundredthsOfAPercent)
{
    struct Row {
        double value;
        double total;
        int expected;
    };
    // The result is value / total * 10000, rounded: 2 of 3 gives 6666.67 and so 6667, where
    // truncation would give 6666. A zero total and a result that does not fit an int both yield 0.
    const Row rows[] = {
        {25, 200, 1250}, {-25, 200, -1250}, {200, 200, 10000}, {0, 200, 0},
        {1, 3, 3333},    {2, 3, 6667},      {-2, 3, -6667},    {1e9, 1, 0},  // beyond int
        {5, 0, 0},       {0, 0, 0},                                          // no total
    };
    for (const auto& row : rows)
        EXPECT_EQ(CalcPercentage(row.value, row.total), row.expected) << row.value << " of " << row.total;
}

TEST(VyTextUtilsTest, ReplaceAll)
{
    struct Row {
        std::wstring text;
        std::wstring from;
        std::wstring to;
        std::wstring expected;
    };
    // The search must go on behind the inserted text. In the first and last rows the replacement
    // contains the searched text, so rescanning it would never end. An empty search text leaves
    // the input unchanged.
    const Row rows[] = {
        {L"aaa", L"a", L"aa", L"aaaaaa"},
        {L"a.b.c", L".", L"", L"abc"},
        {L"abcabc", L"bc", L"X", L"aXaX"},
        {L"abc", L"", L"X", L"abc"},
        {L"", L"a", L"b", L""},
        {L"{caption} and {caption}", L"{caption}", L"{caption}!", L"{caption}! and {caption}!"},
    };
    // Copies the row because ReplaceAll edits its first argument in place and the table is const.
    for (auto row : rows) {
        ReplaceAll(row.text, row.from, row.to);
        EXPECT_EQ(row.text, row.expected);
    }
}

TEST(VyTextUtilsTest, ResourcesAndFontsFolders)
{
    // Holds only while nothing in this process has set the folder, so it must come before the call
    // below.
    EXPECT_TRUE(GetResourcesFolder().empty());
    SetResourcesFolder("/opt/zel/(ZelPlugin Resources)");
    EXPECT_EQ(GetResourcesFolder(), std::filesystem::path("/opt/zel/(ZelPlugin Resources)"));
    EXPECT_EQ(GetFontsFolder(), std::filesystem::path("/opt/zel/(ZelPlugin Resources)/Fonts"));
}

} // namespace
