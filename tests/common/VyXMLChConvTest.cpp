/*
 * Checks one converter class that takes narrow, wide or UTF-16 XML text and offers it both as
 * UTF-16 and as wide text. Each table row builds a converter from one form and compares both
 * views, and the wide rows are also fed back from their UTF-16 form. Invalid UTF-8 and values past
 * U+10FFFF become U+FFFD, whereas lone surrogates are kept.
 */
#include "common/VyXMLChConv.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NarrowRow
{
    // May be null, which must behave like empty text.
    const char* text;
    std::u16string xml;
    std::wstring wide;
};

TEST(VyXMLChConvTest, NarrowTextIsReadAsUtf8)
{
    const NarrowRow rows[] = {
        {nullptr, u"", L""},
        {"", u"", L""},
        {"abc", u"abc", L"abc"},
        {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9", L"\u00E9t\u00E9"},
        {"\xF0\x9F\x98\x80", u"\xD83D\xDE00", L"\U0001F600"},
        {"a\xFF" "b", u"a\uFFFDb", L"a\uFFFDb"},
    };
    for (const NarrowRow& row : rows) {
        SCOPED_TRACE(row.text == nullptr ? "(null)" : row.text);
        const VyXMLChConv conv(row.text);
        // Must hold for null input too, since the next line reads up to the terminator.
        ASSERT_NE(conv.GetXMLCh(), nullptr);
        EXPECT_EQ(std::u16string(conv.GetXMLCh()), row.xml);
        EXPECT_EQ(conv.GetLength(), row.xml.size());
        EXPECT_EQ(conv.GetWideText(), row.wide);
    }
}

struct WideRow
{
    std::wstring wide;
    std::u16string xml;
};

TEST(VyXMLChConvTest, WideAndXmlTextConvertBothWays)
{
    const WideRow rows[] = {
        {L"", u""},
        {L"Zel \u00F1", u"Zel \u00F1"},
        {L"x\U0001F600y", u"x\xD83D\xDE00y"},
        {L"\U0010FFFF", u"\xDBFF\xDFFF"},
        // Lone surrogates pass unchanged in both directions.
        {std::wstring(1, wchar_t(0xD800)) + L"a", std::u16string(1, char16_t(0xD800)) + u"a"},
        {std::wstring(1, wchar_t(0xDC00)), std::u16string(1, char16_t(0xDC00))},
    };
    for (const WideRow& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.xml));
        const VyXMLChConv fromWide(row.wide);
        EXPECT_EQ(std::u16string(fromWide.GetXMLCh()), row.xml);
        // The length counts UTF-16 units, not characters: x, an emoji and y are three wide
        // characters but four units.
        EXPECT_EQ(fromWide.GetLength(), row.xml.size());
        EXPECT_EQ(fromWide.GetWideText(), row.wide);

        const VyXMLChConv fromXml(row.xml.c_str());
        EXPECT_EQ(fromXml.GetWideText(), row.wide);
        EXPECT_EQ(std::u16string(fromXml.GetXMLCh()), row.xml);
    }
}

TEST(VyXMLChConvTest, NullXmlTextAndOutOfRangeWideValue)
{
    // The cast picks the XMLCh constructor; a bare nullptr would fit the narrow one as well.
    const VyXMLChConv fromNull(static_cast<const XMLCh*>(nullptr));
    EXPECT_EQ(fromNull.GetLength(), 0u);
    EXPECT_EQ(fromNull.GetXMLCh()[0], 0);
    EXPECT_TRUE(fromNull.GetWideText().empty());

    const VyXMLChConv beyond(std::wstring(1, wchar_t(0x110000)));
    EXPECT_EQ(std::u16string(beyond.GetXMLCh()), u"\uFFFD");
}

} // namespace
