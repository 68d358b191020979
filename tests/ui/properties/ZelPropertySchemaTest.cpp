// Properties built from a complex type of a schema, with labels and choices translated through a
// catalogue that msgfmt compiles from the test's own .po text.

#include "ui/properties/ZelProperty.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <typeinfo>
#include <vector>

#include "TestTemporaryHome.h"
#include "common/MsgfmtCatalogue.h"
#include "common/VyTranslations.h"
#include "common/XercesTestEnvironment.h"
#include "commonclient/Content/SchemaModel.h"

namespace
{
// Turns a small schema into properties and checks their types, start values, labels and choices.
// For each test the fixture compiles the catalogue, binds it to the "xsd" domain, loads the schema
// and lets go of the domain afterwards. Build then makes the properties of one named type, and
// Find picks one of them by its key. The attributes of Box each stand for one conversion rule, and
// their order matters because the properties are expected in the same order. A change to an
// attribute or an enumeration therefore has to be matched in the expected tables further down.
const char kSchema[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:simpleType name="Kind">
    <xs:restriction base="xs:string">
      <xs:enumeration value="A"/>
      <xs:enumeration value="B"/>
      <xs:enumeration value="C"/>
    </xs:restriction>
  </xs:simpleType>
  <xs:simpleType name="Repeated">
    <xs:restriction base="xs:string">
      <xs:enumeration value="x"/>
      <xs:enumeration value="y"/>
      <xs:enumeration value="x"/>
    </xs:restriction>
  </xs:simpleType>
  <xs:simpleType name="Tags">
    <xs:list itemType="xs:string"/>
  </xs:simpleType>
  <xs:complexType name="Box">
    <xs:attribute name="width" type="xs:short" default="7"/>
    <xs:attribute name="count" type="xs:int" default="7"/>
    <xs:attribute name="ratio" type="xs:float" default="abc"/>
    <xs:attribute name="kind" type="Kind" default="B"/>
    <xs:attribute name="other" type="Kind"/>
    <xs:attribute name="visible" type="xs:boolean" default="1"/>
    <xs:attribute name="shown" type="xs:boolean" default="true"/>
    <xs:attribute name="published" type="xs:date" default="2024-02-30"/>
    <xs:attribute name="caption" type="xs:string" fixed="none"/>
    <xs:attribute name="created" type="xs:dateTime"/>
    <xs:attribute name="link" type="xs:anyURI"/>
    <xs:attribute name="tags" type="Tags"/>
    <xs:attribute name="repeated" type="Repeated" default="x"/>
    <xs:attribute name="secret" type="xs:string"/>
  </xs:complexType>
  <xs:complexType name="Broken">
    <xs:attribute name="total" type="xs:int" fixed="7x"/>
  </xs:complexType>
  <xs:element name="box" type="Box"/>
</xs:schema>
)";

// The gaps are deliberate test data: "B" of Kind has no entry and must show its own value, while
// "count" is present without a context and must not be taken for the attribute's label.
const char kCatalogue[] = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                          "msgctxt \"attribute\"\nmsgid \"width\"\nmsgstr \"Anchura\"\n\n"
                          "msgctxt \"attribute\"\nmsgid \"kind\"\nmsgstr \"Clase\"\n\n"
                          "msgctxt \"enum:Kind\"\nmsgid \"A\"\nmsgstr \"Primera\"\n\n"
                          "msgctxt \"enum:Kind\"\nmsgid \"C\"\nmsgstr \"Tercera\"\n\n"
                          "msgid \"count\"\nmsgstr \"sin contexto\"\n";

class ZelPropertySchemaTest : public ::testing::Test
{
protected:
    // The parser library must be initialised before the schema is loaded, and the domain bound
    // before labels are looked up, which happens while properties are built.
    void SetUp() override
    {
        EnsureXercesInitialised();
        const auto bytes = CompileCatalogue(kCatalogue, "little", folder_.Path() / "xsd.mo");
        BindDomainToMemory("xsd", bytes.data(), bytes.size());
        const auto* data = reinterpret_cast<const std::uint8_t*>(kSchema);
        // One less than the array's size, to leave out the terminating zero, which is not part of
        // the XML.
        schema_.Load(std::span<const std::uint8_t>(data, sizeof(kSchema) - 1));
        // A fatal failure here keeps the test body from running, so Build may dereference the
        // model without a check.
        ASSERT_NE(schema_.GetModel(), nullptr);
    }

    // The binding is made outside the fixture object, so it has to be undone explicitly or the
    // next test would start with it.
    void TearDown() override { ForgetDomain("xsd"); }

    // An unknown type name gives an empty vector, not an error. The names in leaveOut are
    // attribute names as written in the schema.
    std::vector<ZelProperty> Build(const std::wstring& typeName, const std::set<std::wstring>& leaveOut = {})
    {
        std::vector<ZelProperty> properties;
        ZelProperty::BuildPropertiesFromSchemaType(*schema_.GetModel(), typeName, properties, leaveOut);
        return properties;
    }

    // Compares with the base key, which for these properties is the attribute's name. The result
    // points into the vector passed in, so the vector must outlive it. It is null when nothing
    // matches.
    static const ZelProperty* Find(const std::vector<ZelProperty>& properties, const std::string& key)
    {
        for (const ZelProperty& property : properties)
        {
            if (property.GetBaseKey() == key)
                return &property;
        }
        return nullptr;
    }

    TestTemporaryHome folder_;
    SchemaModel schema_;
};

TEST_F(ZelPropertySchemaTest, EachAttributeKindBecomesItsPropertyInModelOrder)
{
    // Of the fourteen attributes "secret" is left out by name, and "created", "link" and "tags"
    // are of kinds that make no property, which leaves ten.
    const std::vector<ZelProperty> properties = Build(L"Box", {L"secret"});

    std::vector<std::string> keys;
    for (const ZelProperty& property : properties)
    {
        keys.push_back(property.GetBaseKey());
        EXPECT_TRUE(property.IsEditable() && property.IsInline() && !property.IsReloadOnChange()) << keys.back();
        EXPECT_FALSE(property.IsIndexed());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"width", "count", "ratio", "kind", "other", "visible", "shown",
                                              "published", "caption", "repeated"}))
        << "date-time, URI and list attributes make nothing; names to leave out are skipped";

    struct Case
    {
        const char* key;
        int type;
        std::wstring value;
    };
    // The values are in text form. A list property holds the number of its choice, counted from 1:
    // default "B" of A, B, C gives 2, and 0 stands for no choice. In x, y, x the default "x"
    // matches at 1 and 3, and the later match is kept.
    const std::vector<Case> cases = {
        {"width", ZelProperty::DecimalType, L"7.000000"}, // xs:short is not a whole-number name
        {"count", ZelProperty::IntegerType, L"7"},
        {"ratio", ZelProperty::DecimalType, L"0.000000"}, // not a number
        {"kind", ZelProperty::ListType, L"2"},
        {"other", ZelProperty::ListType, L"0"},            // no default
        {"visible", ZelProperty::BooleanType, L"0"},       // "1" is not "true"
        {"shown", ZelProperty::BooleanType, L"1"},
        {"published", ZelProperty::DateType, L"2024-02-30"},   // kept unchecked
        {"caption", ZelProperty::TextType, L"none"},       // fixed value
        {"repeated", ZelProperty::ListType, L"3"},         // the last equal value
    };
    for (const Case& row : cases)
    {
        const ZelProperty* property = Find(properties, row.key);
        // Fatal, since the pointer is dereferenced in the next lines.
        ASSERT_NE(property, nullptr) << row.key;
        EXPECT_EQ(property->GetType(), row.type) << row.key;
        EXPECT_EQ(property->GetValueText(), row.value) << row.key;
    }
}

TEST_F(ZelPropertySchemaTest, LabelsAndChoicesAreTranslatedInTheirContexts)
{
    const std::vector<ZelProperty> properties = Build(L"Box");
    // Labels are looked up under the context "attribute", with the attribute's name as the
    // message. Without a match the name itself serves as the label.
    EXPECT_EQ(Find(properties, "width")->GetLabel(), L"Anchura");
    EXPECT_EQ(Find(properties, "count")->GetLabel(), L"count") << "an entry without the context does not count";
    EXPECT_EQ(Find(properties, "ratio")->GetLabel(), L"ratio");

    const ZelProperty* kind = Find(properties, "kind");
    EXPECT_EQ(kind->GetLabel(), L"Clase");
    // Choices are looked up under "enum:" followed by the name of the simple type. A missing
    // translation affects the shown text alone: "B" keeps its place and its number 2.
    EXPECT_EQ(kind->GetChoices(),
              (ZelProperty::Choices{{1, L"Primera"}, {2, L"B"}, {3, L"Tercera"}}));
    EXPECT_EQ(kind->GetChoiceText(), L"B");
}

TEST_F(ZelPropertySchemaTest, EnumerationDefaultPosition)
{
    ZelProperty::Choices choices;
    const std::wstring missing = L"D";
    // The return value is the position of the default counted from 1, so 0 is free to mean "not
    // among the values". The choices are filled in regardless.
    EXPECT_EQ(ZelProperty::BuildEnumChoices({L"A", L"B", L"C"}, &missing, choices, L"Kind"), 0);
    EXPECT_EQ(choices.size(), 3u);
    ZelProperty::Choices none;
    // A null default is allowed and means that the attribute has none, with the same result of 0.
    EXPECT_EQ(ZelProperty::BuildEnumChoices({L"A"}, nullptr, none, L"Kind"), 0);
    EXPECT_EQ(none, (ZelProperty::Choices{{1, L"Primera"}}));
}

TEST_F(ZelPropertySchemaTest, UnknownOrSimpleTypesAddNothing)
{
    EXPECT_TRUE(Build(L"Nothing").empty());
    EXPECT_TRUE(Build(L"Kind").empty());
    // The lookup also respects case: "box" does not find the complex type "Box".
    EXPECT_TRUE(Build(L"box").empty()) << "an element name is not a type name";
}

TEST_F(ZelPropertySchemaTest, AWholeNumberDefaultThatDoesNotReadReachesTheCaller)
{
    std::vector<ZelProperty> properties;
    // Unlike the decimal default "abc", which turns into 0, "7x" for a whole number ends the build
    // with an exception. The check accepts classes derived from std::bad_cast as well.
    EXPECT_THROW(ZelProperty::BuildPropertiesFromSchemaType(*schema_.GetModel(), L"Broken", properties, {}),
                 std::bad_cast);
}
} // namespace
