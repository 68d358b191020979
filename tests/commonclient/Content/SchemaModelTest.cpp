// The four schema questions on a small fixture that has every kind of particle and constraint.
#include "commonclient/Content/SchemaModel.h"

#include "common/ExternalFetchProbe.h"
#include "common/VyXMLChConv.h"
#include "common/XercesTestEnvironment.h"

#include <gtest/gtest.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>
#include <xercesc/sax/SAXParseException.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace XERCES_CPP_NAMESPACE;

namespace {

using Names = std::vector<std::wstring>;
using DefaultPairs = SchemaModel::AttributeDefaults;

// Loads schemas from memory into a model and checks its answers about child elements, attribute
// defaults and children marked by an attribute value. The fixture class reads a shared schema file
// before each test and wraps the model's output-parameter calls so that results can be compared
// directly. Later tests load a second schema, an empty buffer or a broken schema into a model that
// already answers, to prove that no old answers survive. The last ones check that a schema cannot
// make the parser open a connection, read another file or expand entities without bound.
std::vector<std::uint8_t> SchemaBytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

// A file that cannot be opened gives an empty vector rather than an error; SetUp turns that into a
// test failure. Binary mode keeps the bytes exactly as they are on disk.
std::vector<std::uint8_t> ReadFixture()
{
    std::ifstream in(std::string(ZEL_SOURCE_DIR) + "/tests/commonclient/Content/data/article.xsd", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const char* const kOtherSchema = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="NOTE"><xs:complexType><xs:sequence><xs:element ref="TEXT"/></xs:sequence>
    <xs:attribute name="colour" type="xs:string" default="red"/></xs:complexType></xs:element>
  <xs:element name="TEXT" type="xs:string"/>
</xs:schema>)";

class SchemaModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Xerces must be initialised before a model parses anything or a test creates a DOM
        // document.
        EnsureXercesInitialised();
        fixture_ = ReadFixture();
        // A fatal failure here keeps the test body from running, so the tests can rely on a
        // non-empty fixture.
        ASSERT_FALSE(fixture_.empty());
    }

    Names Children(const SchemaModel& model, const wchar_t* name) const
    {
        Names names;
        model.GetChildElementNames(name, names);
        return names;
    }
    DefaultPairs Defaults(const SchemaModel& model, const wchar_t* name) const
    {
        DefaultPairs pairs;
        model.GetAttributeDefaults(name, pairs);
        return pairs;
    }
    // The attribute name is fixed here; the tests vary just the parent element and the value
    // looked for.
    Names Marked(const SchemaModel& model, const wchar_t* parent, const wchar_t* value) const
    {
        Names names;
        model.FindChildElementsByAttributeValue(parent, L"isAIImageDescription", value, names);
        return names;
    }
    // The questions of every kind, for checking that a model answers nothing.
    void ExpectNoAnswers(const SchemaModel& model) const
    {
        // Each of these questions has a non-empty answer while the fixture is loaded, so an empty
        // result proves that the schema is gone.
        EXPECT_TRUE(Children(model, L"ARTICLE").empty());
        EXPECT_TRUE(Defaults(model, L"ARTICLE").empty());
        EXPECT_TRUE(Marked(model, L"GRAPHIC", L"true").empty());
    }

    std::vector<std::uint8_t> fixture_;
};

struct ChildrenRow {
    const wchar_t* name;
    Names expected;
};

TEST_F(SchemaModelTest, ChildElementNames)
{
    SchemaModel model;
    model.Load(fixture_);
    ASSERT_TRUE(model.IsLoaded());
    const ChildrenRow rows[] = {
        // GRAPHIC left out, the nested choice entered, the wildcard ignored, the duplicate kept.
        {L"ARTICLE", {L"TITLE", L"TABLE", L"TITLE"}},
        // A nested sequence is walked depth first.
        {L"GRAPHIC", {L"AIDESC", L"CAPTION", L"ALTDESC"}},
        {L"TABLE", {}},     // no content particle
        {L"CODE", {}},      // simple type
        {L"LOCALNOTE", {}}, // declared only inside a type
        {L"MISSING", {}},
        {L"", {}},
    };
    for (const ChildrenRow& row : rows)
        EXPECT_EQ(Children(model, row.name), row.expected) << row.name;
}

TEST_F(SchemaModelTest, AttributeDefaultsLeaveOutNodeId)
{
    SchemaModel model;
    model.Load(fixture_);
    // The comparison covers order as well as content. Attributes with an empty value, such as
    // lastid and note, are still listed, while nodeid is left out.
    EXPECT_EQ(Defaults(model, L"ARTICLE"),
              (DefaultPairs{{L"lastid", L""}, {L"style", L"body"}, {L"version", L"2"}, {L"note", L""}}));
    EXPECT_EQ(Defaults(model, L"TITLE"), (DefaultPairs{{L"level", L"1"}}));
    EXPECT_EQ(Defaults(model, L"AIDESC"), (DefaultPairs{{L"isAIImageDescription", L"true"}}));
    EXPECT_TRUE(Defaults(model, L"LOCALNOTE").empty());
    EXPECT_TRUE(Defaults(model, L"CODE").empty());
}

TEST_F(SchemaModelTest, ApplyDeclaredAttributesSetsNodeIdToo)
{
    SchemaModel model;
    model.Load(fixture_);
    DOMImplementation* implementation = DOMImplementationRegistry::getDOMImplementation(u"LS");
    const std::unique_ptr<DOMDocument> document(implementation->createDocument(nullptr, u"ARTICLE", nullptr));
    DOMElement* article = document->getDocumentElement();
    // These two elements belong to the document but are never put into its tree, so the attributes
    // must be found by element name and not by position.
    DOMElement* title = document->createElement(u"TITLE");
    DOMElement* code = document->createElement(u"CODE");

    model.ApplyDeclaredAttributes(*article);
    model.ApplyDeclaredAttributes(*title);
    model.ApplyDeclaredAttributes(*code);

    const std::vector<std::pair<const char16_t*, const char16_t*>> articleExpected = {
        {u"nodeid", u""}, {u"lastid", u""}, {u"style", u"body"}, {u"version", u"2"}, {u"note", u""}};
    // The count is compared first; together with the loop below it proves that no undeclared
    // attribute was added.
    EXPECT_EQ(article->getAttributes()->getLength(), articleExpected.size());
    for (const auto& [name, value] : articleExpected) {
        ASSERT_TRUE(article->hasAttribute(name)) << VyXMLChConv(name).GetWideText();
        EXPECT_EQ(std::u16string(article->getAttribute(name)), value);
    }
    // TITLE's nodeid becomes "0" while ARTICLE's becomes empty, so the value comes from each
    // element's own declaration and is not a common constant.
    EXPECT_EQ(std::u16string(title->getAttribute(u"nodeid")), u"0");
    EXPECT_EQ(std::u16string(title->getAttribute(u"level")), u"1");
    EXPECT_EQ(code->getAttributes()->getLength(), 0u);
}

TEST_F(SchemaModelTest, FindChildElementsByAttributeValueLooksOnlyAtDirectChildren)
{
    SchemaModel model;
    model.Load(fixture_);
    struct Row {
        const wchar_t* parent;
        const wchar_t* value;
        Names expected;
    };
    const Row rows[] = {
        {L"GRAPHIC", L"true", {L"AIDESC"}}, // ALTDESC fixes "true" too, but in a nested group
        {L"GRAPHIC", L"false", {L"CAPTION"}},
        {L"GRAPHIC", L"TRUE", {}},          // compared exactly
        {L"GRAPHIC", L"", {}},
        {L"ARTICLE", L"true", {}},          // GRAPHIC sits in a nested choice
        {L"CAPTION", L"local", {}},
        {L"MISSING", L"true", {}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Marked(model, row.parent, row.value), row.expected);
}

TEST_F(SchemaModelTest, SecondLoadReplacesTheFirstAndEmptyLoadEmpties)
{
    SchemaModel model;
    model.Load(fixture_);
    // There is no Reset between the two loads: Load itself has to drop the earlier schema, or
    // ARTICLE would still answer.
    model.Load(SchemaBytes(kOtherSchema));
    EXPECT_TRUE(Children(model, L"ARTICLE").empty());
    EXPECT_EQ(Children(model, L"NOTE"), Names{L"TEXT"});
    EXPECT_EQ(Defaults(model, L"NOTE"), (DefaultPairs{{L"colour", L"red"}}));

    // An empty buffer is not an error. Load returns normally and leaves the model unloaded, unlike
    // the broken schemas below, which throw.
    model.Load({});
    EXPECT_FALSE(model.IsLoaded());
    EXPECT_TRUE(Children(model, L"NOTE").empty());
    ExpectNoAnswers(model);

    model.Load(fixture_);
    model.Reset();
    ExpectNoAnswers(model);
}

TEST_F(SchemaModelTest, FatalSchemaErrorThrowsAndLeavesNoAnswers)
{
    SchemaModel model;
    model.Load(fixture_);
    // The text breaks off inside a start tag. The model held the fixture before, so the checks
    // after the throw show that a failed load does not fall back to the previous schema.
    EXPECT_THROW(model.Load(SchemaBytes("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element")),
                 SAXParseException);
    EXPECT_FALSE(model.IsLoaded());
    ExpectNoAnswers(model);
    // The same object must accept a new schema after an exception.
    model.Load(fixture_);
    EXPECT_EQ(Children(model, L"GRAPHIC").size(), 3u);
}

TEST_F(SchemaModelTest, AnXmlDeclarationOfAnUnknownVersionIsAFatalSchemaError)
{
    SchemaModel model;
    model.Load(fixture_);
    // Apart from the version in its declaration the schema is well formed, so the exception can
    // come from nothing else.
    EXPECT_THROW(model.Load(SchemaBytes("<?xml version=\"1.0#\"?><xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                                        "<xs:element name=\"A\"/></xs:schema>")),
                 SAXParseException);
    EXPECT_FALSE(model.IsLoaded());
    ExpectNoAnswers(model);
}

TEST_F(SchemaModelTest, LoadCopiesNothingItNeedsLater)
{
    SchemaModel model;
    {
        // The buffer is overwritten with zeros and then destroyed before the question is asked. A
        // model that still read from the caller's bytes would fail here.
        std::vector<std::uint8_t> bytes = fixture_;
        model.Load(bytes);
        std::fill(bytes.begin(), bytes.end(), 0);
    }
    EXPECT_EQ(Children(model, L"GRAPHIC"), (Names{L"AIDESC", L"CAPTION", L"ALTDESC"}));
}

TEST_F(SchemaModelTest, ImportAndIncludeAreNeverFetched)
{
    ExternalFetchProbe probe;
    // Without a working listener the count of zero connections below would prove nothing.
    ASSERT_TRUE(probe.IsListening());
    const std::string included = (probe.Folder() / "included.xsd").string();
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the schema that names it is loaded.
    std::ofstream(included) << R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="INCLUDED"><xs:complexType><xs:attribute name="a" type="xs:string" default="x"/>
  </xs:complexType></xs:element></xs:schema>)";
    const std::string schema = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:import namespace="urn:example:remote" schemaLocation=")" + probe.ListenerUrl("remote.xsd") + R"("/>
  <xs:include schemaLocation="file://)" + included + R"("/>
  <xs:element name="ROOT"><xs:complexType><xs:sequence><xs:element name="A" type="xs:string"/></xs:sequence>
  </xs:complexType></xs:element>
</xs:schema>)";
    SchemaModel model;
    model.Load(SchemaBytes(schema));
    // The connection count covers the import. The include is covered by INCLUDED, which would
    // answer a="x" if its file had been read. ROOT still answers, so skipping both references does
    // not fail the load.
    EXPECT_EQ(probe.Connections(), 0);
    EXPECT_EQ(Children(model, L"ROOT"), Names{L"A"});
    EXPECT_TRUE(Defaults(model, L"INCLUDED").empty());
}

TEST_F(SchemaModelTest, EntityBombInASchemaFailsWithAParseError)
{
    // Each level refers ten times to the one below: l1 is 10 times "lol", or 30 characters, and l9
    // would be 1,000,000,000 copies, or 3,000,000,000 characters. Load has to stop with a parse
    // error instead of building that text.
    std::string schema = "<!DOCTYPE xs:schema [\n<!ENTITY l0 \"lol\">\n";
    for (int level = 1; level <= 9; ++level) {
        schema += "<!ENTITY l" + std::to_string(level) + " \"";
        for (int i = 0; i < 10; ++i)
            schema += "&l" + std::to_string(level - 1) + ";";
        schema += "\">\n";
    }
    schema += "]>\n<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:annotation><xs:documentation>"
              "&l9;</xs:documentation></xs:annotation></xs:schema>";
    SchemaModel model;
    EXPECT_THROW(model.Load(SchemaBytes(schema)), SAXParseException);
    ExpectNoAnswers(model);
}

TEST_F(SchemaModelTest, ExternalEntityInASchemaReadsNoFile)
{
    // The file declares an element; the declaration would be found if the entity were read.
    ExternalFetchProbe probe;
    const std::filesystem::path file = probe.Folder() / "declaration.xml";
    std::ofstream(file) << "<xs:element name=\"LEAKED\"><xs:complexType>"
                           "<xs:attribute name=\"a\" type=\"xs:string\" default=\"leaked\"/>"
                           "</xs:complexType></xs:element>";
    // The entity stands where a top-level declaration may stand, so if its text were read, LEAKED
    // would become a global element with the default a="leaked".
    const std::string schema = "<!DOCTYPE xs:schema [<!ENTITY outside SYSTEM \"file://" + file.string() +
                               "\">]>\n<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">&outside;"
                               "<xs:element name=\"R\" type=\"xs:string\"/></xs:schema>";
    SchemaModel model;
    model.Load(SchemaBytes(schema));
    // Unlike the entity expansion above, an external entity does not fail the load; the reference
    // simply contributes no declaration.
    EXPECT_TRUE(model.IsLoaded());
    EXPECT_TRUE(Defaults(model, L"LEAKED").empty());
}

} // namespace
