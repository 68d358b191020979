// The version marker, the text-mode preset file and the temporary file's name.

#include "commonclient/Presets/detail/PresetText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Tests the plain text helpers for presets, which need neither a host nor a server. A version is
// kept inside the description as a marker line that ReadVersion parses and WriteVersion replaces.
// The other helpers convert line ends to and from the text-mode file form and turn a preset name
// into a single file name.
TEST(PresetTextTest, VersionMarkerTable)
{
    struct Case
    {
        std::wstring description;
        int version;
    };
    const std::wstring longText(5000, L'x');
    const Case cases[] = {
        {L"For print", -1},
        {L"", -1},
        {L"version:3", -1},                       // no line feed before the word
        {L"For print\nversion:12abc", 12},       // text after the digits is ignored
        {L"a\nversion:4\nversion:9", 4},         // only the first marker counts
        {L"a\nversion:", -1},                     // no digit
        {L"a\nversion: 5", -1},                   // not right after the marker
        {L"a\nversion:-5", -1},
        {L"a\nversion:2147483647", 2147483647},
        {L"a\nversion:2147483648", -1},           // does not fit an int
        {L"a\nversion:99999999999999999999", -1},
        {longText + L"\nversion:7", 7},           // no buffer cuts a long description
    };
    for (const Case& c : cases) {
        // Cut to 40 characters so that the 5000-character row does not flood the failure output.
        SCOPED_TRACE(testing::PrintToString(c.description.substr(0, 40)));
        EXPECT_EQ(preset_text::ReadVersion(c.description), c.version);
    }
}

TEST(PresetTextTest, WritingAVersionCutsAtTheFirstMarker)
{
    EXPECT_EQ(preset_text::WriteVersion(L"For print", 1), L"For print\nversion:1");
    // Everything from the first marker on is dropped, including the text behind it and the second
    // marker, before the new one is appended.
    EXPECT_EQ(preset_text::WriteVersion(L"a\nversion:4 old\nversion:9 older", 5), L"a\nversion:5");
    EXPECT_EQ(preset_text::WriteVersion(L"", 3), L"\nversion:3");
    const std::wstring longText(5000, L'y');
    const std::wstring rewritten = preset_text::WriteVersion(longText + L"\nversion:7", 8);
    EXPECT_EQ(rewritten, longText + L"\nversion:8");
    EXPECT_EQ(preset_text::ReadVersion(rewritten), 8);
}

TEST(PresetTextTest, TextModeFileLineEnds)
{
    // Each LF gains a CR even when one is already there, so CR LF becomes CR CR LF. Reading takes
    // exactly one CR away before an LF, which restores the original bytes.
    EXPECT_EQ(preset_text::ToTextFile("a\nb\r\nc"), "a\r\nb\r\r\nc");
    // The byte 0x1A passes through in both directions and does not end the text.
    EXPECT_EQ(preset_text::ToTextFile(std::string("x\x1Ay\n", 4)), std::string("x\x1Ay\r\n", 5));
    EXPECT_EQ(preset_text::FromTextFile("a\r\nb\r\r\nc"), "a\nb\r\nc");
    EXPECT_EQ(preset_text::FromTextFile("a\rb\r"), "a\rb\r") << "a lone CR stays";
    EXPECT_EQ(preset_text::FromTextFile(std::string("\x1A\r\n", 3)), std::string("\x1A\n", 2));
}

TEST(PresetTextTest, TemporaryFileNameIsOnePlainComponent)
{
    // The last dot and what follows it are cut before the extension is added: "a.b.c" gives
    // "a.b.joboptions". Slash, backslash, tab and the zero character become underscores, and a
    // name with nothing left becomes "_".
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"a.b.c", L"a.b.joboptions"},
        {L"High Quality", L"High Quality.joboptions"},
        {L"x/y", L"x_y.joboptions"},
        {L"..", L"_..joboptions"},
        {L".", L"_.joboptions"},
        {L"", L"_.joboptions"},
        {L"a\\b\tc", L"a_b_c.joboptions"},
        {std::wstring(L"n\0ul", 4), L"n_ul.joboptions"},
        {L"Prensa \u00e9", L"Prensa \u00e9.joboptions"},
    };
    for (const auto& [name, file] : cases) {
        SCOPED_TRACE(testing::PrintToString(name));
        EXPECT_EQ(preset_text::TemporaryFileName(name), file);
    }
}

} // namespace
