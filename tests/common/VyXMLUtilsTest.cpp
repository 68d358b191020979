/*
 * Checks the attribute readers, which turn an attribute into a number or a given default, and the
 * filter that drops characters XML does not allow. The reader tests set one attribute on a small
 * in-memory document for each row and read it back. The filter tests need no document and cover
 * UTF-16 and wide input separately, because surrogates are treated differently in the two.
 */
#include "common/VyXMLUtils.h"

#include "XercesTestEnvironment.h"

#include <gtest/gtest.h>

#include <xercesc/dom/DOM.hpp>

#include <string>
#include <utility>

using namespace XERCES_CPP_NAMESPACE;

namespace {

// A document with one root element, for the attribute readers.
class VyXMLUtilsAttributeTest : public ::testing::Test
{
protected:
    // Xerces must be initialised before the DOM registry is used.
    void SetUp() override
    {
        EnsureXercesInitialised();
        DOMImplementation* implementation = DOMImplementationRegistry::getDOMImplementation(u"LS");
        document_ = implementation->createDocument(nullptr, u"ROOT", nullptr);
        element_ = document_->getDocumentElement();
    }

    // Releasing the document frees its nodes too, so element_ must not be used or released
    // afterwards.
    void TearDown() override { document_->release(); }

    // Gives the root the attribute "v" with the value, or no such attribute for a null value.
    void SetValue(const char16_t* value)
    {
        // Removing first makes a null row really lack the attribute, instead of keeping the value
        // of the row before. Removing an absent attribute does nothing.
        element_->removeAttribute(u"v");
        if (value != nullptr)
            element_->setAttribute(u"v", value);
    }

    // Handles null apart, because a string cannot be built from a null pointer.
    static std::string Describe(const char16_t* value)
    {
        return value == nullptr ? "(missing)" : testing::PrintToString(std::u16string(value));
    }

    DOMDocument* document_ = nullptr;
    DOMElement* element_ = nullptr;
};

template <typename Value>
struct ValueRow
{
    const char16_t* value; // null: attribute missing
    Value expected;
};

TEST_F(VyXMLUtilsAttributeTest, GetIntAttributeReadsIntegersAndFallsBackToTheDefault)
{
    // Blanks around the number are accepted, but anything else left over, or no digits at all,
    // gives the default -1. 4294967296 is 2 to the power 32: cut to 32 bits it would pass as 0, so
    // the range has to be checked before narrowing. The lowest int is written as a subtraction
    // because 2147483648 does not fit an int.
    const ValueRow<int> rows[] = {
        {u"42", 42},          {u" 42 ", 42},   {u"\t-7\n", -7},   {u"+5", 5},
        {u"0", 0},            {u"2147483647", 2147483647},        {u"-2147483648", -2147483647 - 1},
        {u"12x", -1},         {u"", -1},       {u"   ", -1},      {u"1.5", -1},
        {u"2147483648", -1},  {u"4294967296", -1},                {u"99999999999999999999", -1},
        {nullptr, -1},
    };
    for (const auto& row : rows) {
        SetValue(row.value);
        EXPECT_EQ(GetIntAttribute(*element_, u"v", -1), row.expected) << Describe(row.value);
    }
}

TEST_F(VyXMLUtilsAttributeTest, GetDoubleAttributeReadsNumbersInTheCLocale)
{
    // The point is the decimal sign whatever the user's locale, so "1,5" gives the default and not
    // 1.5 or 1. The default -9.0 matches no valid row, which keeps a fallback distinct from a
    // parsed value.
    const ValueRow<double> rows[] = {
        {u"1.5", 1.5},   {u"-0.25", -0.25}, {u"12", 12.0}, {u"1e3", 1000.0}, {u" 2.5", 2.5},
        {u"1,5", -9.0},  {u"abc", -9.0},    {u"", -9.0},   {u"3.5kg", -9.0}, {nullptr, -9.0},
    };
    for (const auto& row : rows) {
        SetValue(row.value);
        EXPECT_DOUBLE_EQ(GetDoubleAttribute(*element_, u"v", -9.0), row.expected) << Describe(row.value);
    }
}

struct StripRow
{
    std::u16string text;
    std::wstring expected;
};

TEST(StripInvalidXmlCharsTest, KeepsOnlyXmlCharactersOfUtf16Text)
{
    const std::u16string high(1, char16_t(0xD83D));
    const std::u16string low(1, char16_t(0xDE00));
    // A high surrogate counts only when a low one follows directly. In "two highs" the first is
    // dropped and the second joins the low one as U+1F600. Dropped characters leave nothing
    // behind, not even U+FFFD.
    const StripRow rows[] = {
        {u"plain text", L"plain text"},
        {u"a\tb\nc\rd", L"a\tb\nc\rd"},
        {u"a\u0001b\u001Fc\u0000", L"abc"},
        {u"x\uFFFEy\uFFFFz", L"xyz"},
        {u"\uD7FF\uE000\uFFFD", L"\uD7FF\uE000\uFFFD"},
        {u"pair " + high + low + u"!", L"pair \U0001F600!"},
        {u"lone high " + high + u"a", L"lone high a"},
        {u"lone low " + low + u"a", L"lone low a"},
        {u"two highs " + high + high + low, L"two highs \U0001F600"},
        {u"high at end " + high, L"high at end "},
    };
    for (const StripRow& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.text));
        EXPECT_EQ(StripInvalidXmlChars(row.text.c_str()), row.expected);
    }
    // The cast selects the XMLCh overload, and null gives empty text.
    EXPECT_EQ(StripInvalidXmlChars(static_cast<const XMLCh*>(nullptr)), L"");
}

TEST(StripInvalidXmlCharsTest, KeepsOnlyXmlCharactersOfWideText)
{
    // In wide text each element is a code point of its own, so 0xD800 followed by 0xDC00 is not
    // joined, as it would be in UTF-16, and both are dropped.
    const std::pair<std::wstring, std::wstring> rows[] = {
        {L"keep \t\n\r\uD7FF\uE000\uFFFD\U00010000\U0010FFFF",
         L"keep \t\n\r\uD7FF\uE000\uFFFD\U00010000\U0010FFFF"},
        {L"a\u0001b\uFFFEc\uFFFF", L"abc"},
        // Surrogate code points and values beyond U+10FFFF are not characters.
        {std::wstring(L"x") + wchar_t(0xD800) + wchar_t(0xDC00) + wchar_t(0x110000) + L"y", L"xy"},
    };
    for (const auto& [text, expected] : rows)
        EXPECT_EQ(StripInvalidXmlChars(std::wstring_view(text)), expected);
}

} // namespace
