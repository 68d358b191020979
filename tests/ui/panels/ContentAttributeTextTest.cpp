/*
 * Checks how attribute texts turn into numbers and property values and back into text. The number
 * test compares a strict reading of the whole text with a lenient one of its leading digits. The
 * property test sends each text through SetPropertyFromAttributeText and then
 * AttributeTextOfProperty on the same property, so a row covers both directions. Both tests are
 * tables, and a failure message names the row.
 */
#include "ui/panels/ContentAttributeText.h"

#include "ui/properties/ZelProperty.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

TEST(ContentAttributeTextTest, NodeIdsWholeAndLeading)
{
    struct Row
    {
        std::wstring text;
        int whole;
        int leading;
    };
    // Trailing characters make the whole reading 0, while the leading one keeps 12 from "12abc". A
    // leading space is not skipped, a number too large for an int gives 0 and is not clamped, and
    // the Arabic-Indic digit U+0662 does not count as a digit.
    const Row rows[] = {
        {L"12", 12, 12}, {L"12abc", 0, 12}, {L"abc", 0, 0}, {L"", 0, 0},
        {L" 12", 0, 0},  {L"-3", -3, -3},   {L"99999999999", 0, 0}, {L"1\u0662", 0, 1},
    };
    for (const Row& row : rows)
    {
        EXPECT_EQ(ContentWholeNumber(row.text), row.whole) << std::string(row.text.begin(), row.text.end());
        EXPECT_EQ(ContentLeadingNumber(row.text), row.leading) << std::string(row.text.begin(), row.text.end());
    }
}

TEST(ContentAttributeTextTest, ValuesReadAndWrittenByType)
{
    // A locale with a decimal comma must not change the attribute texts.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");

    ZelProperty::Choices choices;
    ZelProperty::AddPropertyChoice(choices, 1, L"left");
    ZelProperty::AddPropertyChoice(choices, 2, L"right");
    struct Row
    {
        const char* what;
        ZelProperty property;
        std::wstring attribute;
        std::wstring written;
    };
    // Starting values are chosen to show a change: the integer 7 becomes 0 on "4x", and the
    // boolean true becomes false on "TRUE". The list starts at choice 1, moves to 2 on "right" and
    // stays at 1 on "centre".
    Row rows[] = {
        {"text", ZelProperty(ZelProperty::TextType, L"t", "t", true, std::wstring(), false, false), L"a \u00e9 b", L"a \u00e9 b"},
        {"integer", ZelProperty(ZelProperty::IntegerType, L"i", "i", true, 0, false, false), L"42", L"42"},
        {"integer not a number", ZelProperty(ZelProperty::IntegerType, L"i", "i", true, 7, false, false), L"4x", L"0"},
        {"decimal", ZelProperty(ZelProperty::DecimalType, L"d", "d", true, 0.0, false, false), L"1.5", L"1.500000"},
        {"date", ZelProperty(ZelProperty::DateType, L"da", "da", true, std::string(), false, false), L"2024-03-01", L"2024-03-01"},
        {"boolean true", ZelProperty(ZelProperty::BooleanType, L"b", "b", true, false, false, false), L"true", L"true"},
        {"boolean only for exactly true", ZelProperty(ZelProperty::BooleanType, L"b", "b", true, true, false, false), L"TRUE", L"false"},
        {"list by text", ZelProperty(choices, ZelProperty::ListType, L"l", "l", true, 1, false, false), L"right", L"right"},
        {"list without that text keeps its choice", ZelProperty(choices, ZelProperty::ListType, L"l", "l", true, 1, false, false), L"centre", L"left"},
        {"narrow text", ZelProperty(ZelProperty::NarrowTextType, L"n", "n", true, std::string(), false, false), L"\u00f1", L"\u00f1"},
    };
    for (Row& row : rows)
    {
        SetPropertyFromAttributeText(row.property, row.attribute);
        EXPECT_EQ(AttributeTextOfProperty(row.property), row.written) << row.what;
    }
    EXPECT_EQ(rows[3].property.GetDecimalValue(), 1.5);
    EXPECT_EQ(rows[4].property.GetDateValue(), "2024-03-01");
    // The narrow text is held as UTF-8: U+00F1 becomes the bytes C3 B1.
    EXPECT_EQ(rows[9].property.GetDateValue(), "\xc3\xb1");

    // The checks above are EXPECTs, so the locale is restored even when one fails.
    std::setlocale(LC_ALL, saved.c_str());
}
