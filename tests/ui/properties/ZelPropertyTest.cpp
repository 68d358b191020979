// The property value object: text forms, protocol values, comparison and the choice lookups (own
// choices, and a server list served by the simulated content server).

#include "ui/properties/ZelProperty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "session/ConfigCacheTestSupport.h"
#include "soapH.h"

namespace
{
using namespace config_cache_test;

// Checks the property value object by itself, without any editor. Short makers build a property
// from one value, and the C++ type of that value selects the constructor: wide text, narrow text,
// integer, double or boolean. The tests then read the property back as text or as a protocol item,
// compare it with another one, or translate between its number and its choices. The last test
// leaves out the property's own choices, so the lookups need the list that the simulated server
// returns for this command.
constexpr int kPropertyTestListCommand = 155;

ZelProperty Text(int type, std::wstring value, std::wstring label = L"Label")
{
    return ZelProperty(type, std::move(label), "Ei.Field", true, std::move(value), true, false);
}

// Narrow strings serve two types, dates and narrow text, which is why the type stays a parameter.
ZelProperty Narrow(int type, std::string value, std::wstring label = L"Label")
{
    return ZelProperty(type, std::move(label), "Ei.Field", true, std::move(value), true, false);
}

// Also used with 0 and 11, numbers outside the known types, to show that such a property can be
// made and merely yields nothing.
ZelProperty Integer(int type, int value)
{
    return ZelProperty(type, L"Label", "Ei.Field", true, value, true, false);
}

ZelProperty Decimal(double value, std::wstring label = L"Label")
{
    return ZelProperty(ZelProperty::DecimalType, std::move(label), "Ei.Field", true, value, true, false);
}

ZelProperty Boolean(bool value)
{
    return ZelProperty(ZelProperty::BooleanType, L"Label", "Ei.Field", true, value, true, false);
}

// The name goes into the failure message, so that a failing row of the table can be told from the
// others.
struct ValueTextCase
{
    const char* name;
    ZelProperty property;
    std::wstring text;
};

TEST(ZelPropertyTest, ValueTextFollowsTheTypeInTheCLocale)
{
    // Decimals get six places and whole numbers no grouping. A colour is written as a plain
    // decimal number: 0xFF8000 is 255 * 65536 + 128 * 256 = 16744448. A byte that is not valid
    // UTF-8 becomes U+FFFD while the text around it survives. An unknown type gives an empty text
    // even though the property holds a 5.
    const std::vector<ValueTextCase> cases = {
        {"text", Text(ZelProperty::TextType, L"Portada"), L"Portada"},
        {"path", Text(ZelProperty::PathType, L"/srv/fotos"), L"/srv/fotos"},
        {"multi-choice", Text(ZelProperty::MultiListType, L"3,7"), L"3,7"},
        {"negative integer", Integer(ZelProperty::IntegerType, -12), L"-12"},
        {"integer without grouping", Integer(ZelProperty::IntegerType, 1234567), L"1234567"},
        {"list", Integer(ZelProperty::ListType, 4), L"4"},
        {"colour", Integer(ZelProperty::ColourType, 0xFF8000), L"16744448"},
        {"decimal", Decimal(2.5), L"2.500000"},
        {"date", Narrow(ZelProperty::DateType, "2024-05-07"), L"2024-05-07"},
        {"date with an invalid byte", Narrow(ZelProperty::DateType, "2024\xff-05"), L"2024\uFFFD-05"},
        {"narrow text read as UTF-8", Narrow(ZelProperty::NarrowTextType, "Espa\xc3\xb1" "a"), L"Espa\u00f1a"},
        {"true", Boolean(true), L"1"},
        {"false", Boolean(false), L"0"},
        {"unknown type", Integer(11, 5), L""},
        {"no type", Integer(0, 5), L""},
    };
    for (const ValueTextCase& row : cases)
        EXPECT_EQ(row.property.GetValueText(), row.text) << row.name;
}

TEST(ZelPropertyTest, SecondValueTextUsesTheSecondFields)
{
    ZelProperty integer = Integer(ZelProperty::IntegerType, 1);
    integer.SetSecondIntValue(-40);
    EXPECT_EQ(integer.GetSecondValueText(), L"-40");
    // Both fields are read back, to show that setting the second one leaves the first at 1.0.
    ZelProperty decimal = Decimal(1.0);
    decimal.SetSecondDecimalValue(0.25);
    EXPECT_EQ(decimal.GetSecondValueText(), L"0.250000");
    EXPECT_EQ(decimal.GetValueText(), L"1.000000");
}

TEST(ZelPropertyTest, ToTypedValueMakesTheItemOfTheType)
{
    const auto text = Text(ZelProperty::MultiListType, L"1,2").ToTypedValue();
    // The class of the item decides how the value is sent, so it is checked first. The check is
    // fatal because a failed cast gives a null pointer, which the next line would dereference.
    ASSERT_NE(dynamic_cast<xsd__string_*>(text.get()), nullptr);
    EXPECT_EQ(dynamic_cast<xsd__string_*>(text.get())->__item, L"1,2");

    // A colour has no item class of its own and travels as an integer.
    const auto colour = Integer(ZelProperty::ColourType, 0x102030).ToTypedValue();
    ASSERT_NE(dynamic_cast<xsd__int_*>(colour.get()), nullptr);
    EXPECT_EQ(dynamic_cast<xsd__int_*>(colour.get())->__item, 0x102030);

    const auto decimal = Decimal(-0.5).ToTypedValue();
    ASSERT_NE(dynamic_cast<xsd__double_*>(decimal.get()), nullptr);
    EXPECT_EQ(dynamic_cast<xsd__double_*>(decimal.get())->__item, -0.5);

    const auto date = Narrow(ZelProperty::DateType, "2024-02-29").ToTypedValue();
    ASSERT_NE(dynamic_cast<xsd__date_*>(date.get()), nullptr);
    EXPECT_EQ(dynamic_cast<xsd__date_*>(date.get())->__item, "2024-02-29");

    const auto flag = Boolean(true).ToTypedValue();
    ASSERT_NE(dynamic_cast<xsd__boolean_*>(flag.get()), nullptr);
    EXPECT_TRUE(dynamic_cast<xsd__boolean_*>(flag.get())->__item);

    // The literal is split before the "a" because that letter is a hexadecimal digit and would
    // otherwise be read as part of the escape. The item carries wide text, so the UTF-8 bytes have
    // to be decoded on the way.
    const auto narrow = Narrow(ZelProperty::NarrowTextType, "Espa\xc3\xb1" "a").ToTypedValue();
    ASSERT_NE(dynamic_cast<xsd__string_*>(narrow.get()), nullptr) << "an edited narrow text reaches the server";
    EXPECT_EQ(dynamic_cast<xsd__string_*>(narrow.get())->__item, L"Espa\u00f1a");

    // Types outside the known range give a null pointer, so a caller has to check before using the
    // item.
    EXPECT_EQ(Integer(0, 1).ToTypedValue(), nullptr);
    EXPECT_EQ(Integer(11, 1).ToTypedValue(), nullptr);
}

TEST(ZelPropertyTest, AuxiliaryDataConstructorTakesOnlyTheItemClassThatSuitsTheType)
{
    const xsd__string_ text(L"Sucesos");
    const xsd__int_ integer(42);
    const xsd__double_ decimal(2.25);
    const xsd__date_ date("2023-12-31");
    const xsd__boolean_ flag(true);

    // The leading number, 12, makes the property indexed and is appended to the key: "Ei.AuxData"
    // becomes "Ei.AuxData_12", while the base key stays as given.
    const ZelProperty fromText(12, ZelProperty::TextType, L"Sección", "Ei.AuxData", 0, false, true, &text, true,
                               false);
    EXPECT_EQ(fromText.GetTextValue(), L"Sucesos");
    EXPECT_TRUE(fromText.IsIndexed());
    EXPECT_EQ(fromText.GetKey(), "Ei.AuxData_12");
    EXPECT_EQ(fromText.GetBaseKey(), "Ei.AuxData");

    // List properties take an integer item, the number of the chosen entry.
    EXPECT_EQ(ZelProperty(1, ZelProperty::ListType, L"L", "K", 5, true, true, &integer, true, false).GetIntValue(), 42);
    EXPECT_EQ(ZelProperty(1, ZelProperty::DecimalType, L"L", "K", 0, false, true, &decimal, true, false)
                  .GetDecimalValue(),
              2.25);
    EXPECT_EQ(ZelProperty(1, ZelProperty::DateType, L"L", "K", 0, false, true, &date, true, false).GetDateValue(),
              "2023-12-31");
    EXPECT_TRUE(ZelProperty(1, ZelProperty::BooleanType, L"L", "K", 0, false, true, &flag, true, false).GetBoolValue());

    // Another class, no item, or type 9: the value stays empty.
    EXPECT_EQ(ZelProperty(1, ZelProperty::IntegerType, L"L", "K", 0, false, true, &decimal, true, false).GetIntValue(),
              0);
    EXPECT_EQ(ZelProperty(1, ZelProperty::TextType, L"L", "K", 0, false, true, nullptr, true, false).GetTextValue(),
              L"");
    // The same string item that fills a TextType property is ignored for narrow text. Both the
    // narrow and the wide field are checked, as the value could have ended up in either.
    const ZelProperty narrow(1, ZelProperty::NarrowTextType, L"L", "K", 0, false, true, &text, true, false);
    EXPECT_TRUE(narrow.GetDateValue().empty());
    EXPECT_TRUE(narrow.GetTextValue().empty());
}

TEST(ZelPropertyTest, KeyIsQualifiedOnlyForIndexedProperties)
{
    EXPECT_EQ(Text(ZelProperty::TextType, L"x").GetKey(), "Ei.Field");
    // The number is appended even when the base key already ends in the same digits, so
    // "Page.AuxData12" turns into "Page.AuxData12_12".
    const ZelProperty indexed(12, ZelProperty::TextType, L"L", "Page.AuxData12", 0, false, true, nullptr, true, false);
    EXPECT_EQ(indexed.GetKey(), "Page.AuxData12_12");
}

TEST(ZelPropertyTest, EqualsComparesLabelTypeAndFirstValueOnly)
{
    // By floating-point rules NaN is unequal even to itself, so a plain comparison of the values
    // gives the expected result.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ZelProperty withSecond = Decimal(2.5);
    withSecond.SetSecondDecimalValue(9.0);
    // Differs from its partner in the table in the key and in the editable, inline and reload
    // flags, but shares label, type and value, so it must still count as equal.
    const ZelProperty otherKey(ZelProperty::TextType, L"Folio", "Page.Other", false, std::wstring(L"3"), false, true);

    struct Case
    {
        const char* name;
        ZelProperty left;
        ZelProperty right;
        bool equal;
    };
    // Narrow text and unknown types are unequal even when both sides are built alike, whereas two
    // equal dates, which are narrow strings too, compare as equal. The type decides whether the
    // value is compared.
    const std::vector<Case> cases = {
        {"labels differ in case", Text(ZelProperty::TextType, L"3", L"Folio"),
         Text(ZelProperty::TextType, L"3", L"folio"), false},
        {"key and flags ignored", Text(ZelProperty::TextType, L"3", L"Folio"), otherKey, true},
        {"types differ", Text(ZelProperty::TextType, L"3"), Text(ZelProperty::PathType, L"3"), false},
        {"decimals equal", Decimal(2.5), Decimal(2.5), true},
        {"second value ignored", Decimal(2.5), withSecond, true},
        {"NaN never equal", Decimal(nan), Decimal(nan), false},
        {"dates", Narrow(ZelProperty::DateType, "2024-01-01"), Narrow(ZelProperty::DateType, "2024-01-01"), true},
        {"narrow text never equal", Narrow(ZelProperty::NarrowTextType, "a"), Narrow(ZelProperty::NarrowTextType, "a"),
         false},
        {"booleans differ", Boolean(true), Boolean(false), false},
        {"unknown type never equal", Integer(11, 1), Integer(11, 1), false},
    };
    for (const Case& row : cases)
    {
        EXPECT_EQ(row.left.Equals(row.right), row.equal) << row.name;
        // Differs is the exact opposite of Equals, also for NaN, narrow text and unknown types:
        // there it is true for two properties built from the same value.
        EXPECT_EQ(row.left.Differs(row.right), !row.equal) << row.name;
    }
}

TEST(ZelPropertyTest, OwnChoicesAreLookedUpInTheirOrder)
{
    ZelProperty::Choices choices;
    // The numbers need not be in order or positive, and a text may occur twice. Here 5 and 9 share
    // one, which makes a lookup by text ambiguous and one by number not.
    ZelProperty::AddPropertyChoice(choices, 5, L"Borrador");
    ZelProperty::AddPropertyChoice(choices, -2, L"");
    ZelProperty::AddPropertyChoice(choices, 9, L"Borrador");
    ZelProperty property(choices, ZelProperty::ListType, L"Estado", "Ei.Stage", true, 9, true, false);

    EXPECT_EQ(property.GetChoiceText(), L"Borrador");
    // The property already stands at 9, which has this text, yet it moves to 5: the search starts
    // from the beginning and ignores the current value.
    property.SelectChoiceByText(L"Borrador");
    EXPECT_EQ(property.GetIntValue(), 5) << "the first choice with the text";
    property.SelectChoiceByText(L"");
    EXPECT_EQ(property.GetIntValue(), -2) << "an empty text matches an empty text";
    property.SelectChoiceByText(L"Publicado");
    EXPECT_EQ(property.GetIntValue(), -2) << "no match: the value stays";
    // A number without a choice is accepted and kept. Its text is simply empty.
    property.SetIntValue(77);
    EXPECT_EQ(property.GetChoiceText(), L"");
}

using ZelPropertyServerListTest = ConfigCacheTest;

TEST_F(ZelPropertyServerListTest, ChoicesWithoutOwnOnesComeFromTheServerListAskedOnce)
{
    // The answer has to be in place before the first lookup. The rows come as 8, 3, 5 and
    // "Deportes" belongs to both 8 and 5, so the result shows whether the order of arrival or the
    // order of ids is followed.
    server_.SetAnswer(kPropertyTestListCommand,
                      ListAnswer({ValueRow({I(8), S(L"Deportes")}), ValueRow({I(3), S(L"Cultura")}),
                                  ValueRow({I(5), S(L"Deportes")})}));
    // Made with a null item, so it starts without a value, and without choices of its own, so the
    // lookups below turn to the server list.
    ZelProperty property(4, ZelProperty::ListType, L"Sección", "Ei.AuxData", 21, false, true, nullptr, true, false);

    property.SetIntValue(3);
    EXPECT_EQ(property.GetChoiceText(), L"Cultura");
    property.SelectChoiceByText(L"Deportes");
    // In the order of the answer 8 would come first. Sorted by id the list is 3, 5, 8, and 5 is
    // the first with this text.
    EXPECT_EQ(property.GetIntValue(), 5) << "entries are searched by ascending id";
    property.SelectChoiceByText(L"Economía");
    EXPECT_EQ(property.GetIntValue(), 5);
    // An id missing from the list gives an empty text, just as a number missing from a property's
    // own choices does.
    property.SetIntValue(4);
    EXPECT_EQ(property.GetChoiceText(), L"");

    // Two lookups by number and two by text were made above, including two that found nothing.
    // They share one request, so a miss does not cause the list to be fetched again.
    const std::vector<SimRequest> requests = RequestsFor(server_, kPropertyTestListCommand);
    ASSERT_EQ(requests.size(), 1u);
}
} // namespace
