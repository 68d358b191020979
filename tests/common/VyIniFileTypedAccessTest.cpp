/*
 * Checks how VyIniFile turns stored text into bools, ints and strings, and what it writes back to
 * disk. Keys are addressed by one "Section.key" string, and each test fills a fresh tree through
 * the setters, with no file loaded first. Results are read back through the getters or, where
 * order and layout matter, as the bytes of a saved file.
 */
#include "common/VyIniFile.h"

#include "TestTemporaryHome.h"

#include <gtest/gtest.h>


namespace fs = std::filesystem;

namespace
{
// Saves into a temporary folder and returns the file's text, so a test can compare section order,
// key order and blank lines at once.
std::string SavedText(const VyIniFile& tree)
{
    TestTemporaryHome temp;
    const fs::path file = temp.Path() / "saved.ini";
    tree.Save(file.wstring());
    return TestTemporaryHome::ReadFile(file);
}
} // namespace

TEST(VyIniFileTypedAccessTest, BoolsAndIntsReadByTheirRules)
{
    VyIniFile tree;
    // The default passed is the opposite of the expected value, so a row cannot pass by falling
    // back. "on" is read with default true and must still give false: a present but unrecognised
    // value is false.
    const struct
    {
        const char* value;
        bool expected;
    } bools[] = {{"true", true}, {"1", true}, {"yes", true}, {"Yes", true}, {"TRUE", true},
                 {"on", false},  {"", false},  {"0", false},  {"no", false}};
    for (const auto& row : bools) {
        tree.SetString("S.flag", std::string_view(row.value));
        EXPECT_EQ(tree.GetBool("S.flag", !row.expected), row.expected) << row.value;
    }
    EXPECT_TRUE(tree.GetBool("S.missing", true));
    EXPECT_FALSE(tree.GetBool("Missing.flag", false));

    // Parsing is decimal and stops at the first character that does not fit: "0x1a" gives 0 and
    // "032" gives 32. Text without leading digits, or a number outside the 32-bit range, gives the
    // default -1.
    const struct
    {
        const char* value;
        int expected;
    } ints[] = {{"26", 26}, {" -26", -26}, {"+26", 26}, {"26abc", 26}, {"0x1a", 0}, {"032", 32},
                {"abc", -1}, {"", -1}, {"2147483647", 2147483647}, {"2147483648", -1},
                {"-2147483649", -1}, {"99999999999999999999", -1}};
    for (const auto& row : ints) {
        tree.SetString("S.number", std::string_view(row.value));
        EXPECT_EQ(tree.GetInt("S.number", -1), row.expected) << row.value;
    }
    EXPECT_EQ(tree.GetInt("S.missing", 5), 5);
}

TEST(VyIniFileTypedAccessTest, SettersKeepOrderAndRawTextStaysUnchanged)
{
    VyIniFile tree;
    tree.SetInt("A.n", -3);
    tree.SetBool("A.b", true);
    tree.SetString("B.w", std::wstring_view(L"\u00e9"));
    // These two bytes are not valid UTF-8. The raw getter and the saved file must keep them, while
    // the wide getter gives one U+FFFD for each.
    tree.SetString("B.raw", std::string_view("\xff\xfe"));
    // Setting an existing key again replaces its value in place, so n stays ahead of b in the
    // saved text.
    tree.SetInt("A.n", 4);

    EXPECT_EQ(tree.GetRawString("A.n", ""), "4");
    EXPECT_EQ(tree.GetRawString("A.b", ""), "true");
    EXPECT_EQ(tree.GetRawString("B.w", ""), "\xc3\xa9");
    EXPECT_EQ(tree.GetRawString("B.raw", ""), "\xff\xfe");
    EXPECT_EQ(tree.GetString("B.raw", L""), L"\ufffd\ufffd");
    EXPECT_EQ(tree.GetRawString("B.none", "dflt"), "dflt");
    EXPECT_EQ(tree.GetString("B.w", L""), L"\u00e9");
    EXPECT_EQ(SavedText(tree), "[A]\nn=4\nb=true\n\n[B]\nw=\xc3\xa9\nraw=\xff\xfe\n\n");
}

TEST(VyIniFileTypedAccessTest, RemoveSectionDropsItsKeysAndPlace)
{
    VyIniFile tree;
    tree.SetInt("A.x", 1);
    tree.SetInt("ENGINE.ModoEngine", 1);
    tree.SetInt("B.y", 2);
    tree.RemoveSection("ENGINE");
    // Removing a section that does not exist must leave the others as they are.
    tree.RemoveSection("NotThere");
    EXPECT_EQ(tree.GetInt("ENGINE.ModoEngine", 0), 0);

    tree.SetInt("ENGINE.Other", 3); // comes back at the end
    EXPECT_EQ(SavedText(tree), "[A]\nx=1\n\n[B]\ny=2\n\n[ENGINE]\nOther=3\n\n");
}

TEST(VyIniFileTypedAccessTest, SaveWithPermissionsCreatesAndNarrows)
{
    TestTemporaryHome temp;
    VyIniFile tree;
    tree.SetInt("A.x", 1);
    const auto ownerOnly = fs::perms::owner_read | fs::perms::owner_write;

    const fs::path created = temp.Path() / "created.ini";
    tree.Save(created.wstring(), ownerOnly);
    EXPECT_EQ(fs::status(created).permissions() & fs::perms::mask, ownerOnly);

    const fs::path existing = temp.Path() / "existing.ini";
    TestTemporaryHome::WriteFile(existing, "old");
    // The file starts out readable by group and others, so the save has to take permissions away
    // as well as replace the content.
    fs::permissions(existing, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    tree.Save(existing.wstring(), ownerOnly);
    EXPECT_EQ(fs::status(existing).permissions() & fs::perms::mask, ownerOnly);
    EXPECT_EQ(TestTemporaryHome::ReadFile(existing), "[A]\nx=1\n\n");
}
