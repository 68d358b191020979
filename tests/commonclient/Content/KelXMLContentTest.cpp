// The content XML of a server object: parsing, serialising, node ids, schema defaults and the
// stored record.

#include "commonclient/Content/KelXMLContent.h"

#include "common/ExternalFetchProbe.h"
#include "common/ScopedTempFolder.h"
#include "common/VyMemSerializer.h"
#include "common/VyXMLChConv.h"
#include "common/XercesTestEnvironment.h"
#include "commonclient/Content/XMLSoapFormatTarget.h"

#include <gtest/gtest.h>
#include <stdsoap2.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/sax/SAXParseException.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace XERCES_CPP_NAMESPACE;

constexpr char kXmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>";

// A content whose document is parsed from the text; the schema is set when given.
std::unique_ptr<KelXMLContent> ContentFrom(const std::string& xml, const std::string& schema = {})
{
    // The document goes in before the schema, because SetSchema fills attribute defaults into the
    // document that is already there. With a schema the returned content may therefore already be
    // marked modified.
    auto content = std::make_unique<KelXMLContent>(6, 99, 0);
    content->SetDocumentFromBuffer(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size());
    if (!schema.empty())
        content->SetSchema(reinterpret_cast<const std::uint8_t*>(schema.data()), schema.size());
    return content;
}

std::string SerialisedText(const KelXMLContent& content)
{
    unsigned char* buffer = nullptr;
    std::int32_t length = 0;
    // A marker that no serialised document can equal, so a comparison against expected XML fails
    // with a readable text.
    if (!content.DOMDocumentToBuffer(&buffer, &length, nullptr))
        return "<none>";
    std::string text(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
    std::free(buffer);
    return text;
}

// The library's own serialisation of the document, with the two escapes applied by hand and the
// line end after the document element dropped.
std::string ReferenceSerialisation(DOMDocument* document)
{
    DOMImplementation* implementation = DOMImplementationRegistry::getDOMImplementation(u"Core");
    DOMLSSerializer* serializer = implementation->createLSSerializer();
    DOMLSOutput* output = implementation->createLSOutput();
    // Lives on the stack and has to outlast the write, since the output object only points to it.
    MemBufFormatTarget target;
    output->setByteStream(&target);
    output->setEncoding(u"UTF-8");
    serializer->write(document, output);
    output->release();
    serializer->release();
    const std::string raw(reinterpret_cast<const char*>(target.getRawBuffer()), target.getLen());
    std::string escaped;
    for (const char c : raw)
        escaped += c == '\n' ? std::string("&#xA;") : c == '\r' ? std::string("&#xD;") : std::string(1, c);
    // The line feed after the root has by now become the five characters of its escape, so
    // "<ROOT/>" plus a line feed is "<ROOT/>&#xA;" here and is cut back to "<ROOT/>". Markup ends
    // in ">", so the loop cannot eat into the document.
    while (escaped.size() >= 5 && escaped.ends_with("&#xA;"))
        escaped.resize(escaped.size() - 5);
    return escaped;
}

std::wstring AttributeText(const DOMElement* element, const char16_t* name)
{
    // A missing attribute and an empty one both give an empty text. Tests that need to tell them
    // apart ask hasAttribute.
    return VyXMLChConv(element->getAttribute(name)).GetWideText();
}

class KelXMLContentTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureXercesInitialised(); }
};

struct SerialiseCase
{
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::string xml;
    // Pieces looked for in the serialised text, so they are written with the escapes already
    // applied.
    std::vector<std::string> mustContain;
};

class KelXMLContentSerialiseTest : public KelXMLContentTest, public ::testing::WithParamInterface<SerialiseCase>
{
};

TEST_P(KelXMLContentSerialiseTest, EscapesLineEndsEndsAtTheRootAndParsesBack)
{
    const SerialiseCase& c = GetParam();
    const auto content = ContentFrom(c.xml);
    ASSERT_NE(content->GetDocument(), nullptr);
    const std::string text = SerialisedText(*content);
    EXPECT_EQ(text, ReferenceSerialisation(content->GetDocument()));
    EXPECT_TRUE(text.starts_with(kXmlDeclaration)) << text.substr(0, 80);
    EXPECT_TRUE(text.ends_with("</ROOT>") || text.ends_with("/>")) << "nothing after the root's end tag";
    // Raw line ends would not survive another parse: XML turns a literal line feed in an attribute
    // into a space and a literal carriage return into a line feed. Character references keep both.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    for (const std::string& part : c.mustContain)
        EXPECT_NE(text.find(part), std::string::npos) << part;

    // An independent parser accepts it.
    const ScopedTempFolder folder;
    const std::filesystem::path file = folder.Path() / "content.xml";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before xmllint opens it.
    std::ofstream(file, std::ios::binary) << text;
    // Needs xmllint on the path; if it is missing, the shell's exit code is not 0 and the check
    // fails.
    EXPECT_EQ(std::system(("xmllint --noout '" + file.string() + "' 2>/dev/null").c_str()), 0);

    // Parsing it back and serialising again gives the same bytes.
    KelXMLContent again(6, 99, 0);
    again.SetDocumentFromBuffer(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    ASSERT_NE(again.GetDocument(), nullptr);
    // Escapes must not pile up: "&#xA;" is read as a line feed and written as "&#xA;" again, not
    // as "&amp;#xA;".
    EXPECT_EQ(SerialisedText(again), text);
}

// Builds 198 paragraphs of at least 28 characters each, more than 5,500 in total, so the output
// buffer has to grow beyond its initial 1023 bytes. The case looks for number 199, the last one,
// to prove that the end was not lost.
std::string LargeContent()
{
    std::string xml = "<ROOT nodeid=\"1\" lastid=\"400\">";
    for (int i = 2; i < 200; ++i)
        xml += "<P nodeid=\"" + std::to_string(i) + "\">line&#xA;" + std::to_string(i) + "</P>";
    return xml + "</ROOT>";
}

// In the second case the parser first reduces "\r\n" to a single line feed, so one escape is
// expected there and not two. In the first case the carriage return is given as a character
// reference, which the parser leaves alone.
const SerialiseCase kSerialiseCases[] = {
    {"LineEndsInTextAndAttributes", "<ROOT nodeid=\"1\" a=\"x&#xA;y&#xD;z\">t&#xD;u&#xA;v</ROOT>",
     {"a=\"x&#xA;y&#xD;z\"", ">t&#xD;u&#xA;v</ROOT>"}},
    {"LiteralLineFeedsInText", "<ROOT nodeid=\"1\">a\nb\r\nc</ROOT>", {">a&#xA;b&#xA;c<"}},
    {"AboveTheFirstCapacity", LargeContent(), {"line&#xA;199"}},
    {"EmptyRoot", "<ROOT/>", {}},
    {"WhiteSpaceAfterTheRootInTheSource", "<ROOT>x</ROOT>\n\n", {">x</ROOT>"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, KelXMLContentSerialiseTest, ::testing::ValuesIn(kSerialiseCases),
                         [](const ::testing::TestParamInfo<SerialiseCase>& info) { return std::string(info.param.name); });

TEST_F(KelXMLContentTest, TargetGrowsWhenLengthAndCountReachTheCapacity)
{
    // Runs the same steps once with a null context, where the buffer comes from the C allocator,
    // and once with a gSOAP context that owns the memory.
    for (soap* context : {static_cast<soap*>(nullptr), soap_new()}) {
        SCOPED_TRACE(context != nullptr ? "soap context" : "C allocator");
        unsigned char* buffer = nullptr;
        std::uint32_t length = 0;
        {
            // The inner block ends the target's life before the length and text are checked, so
            // the results have to outlive the target.
            XMLSoapFormatTarget target(&buffer, &length, context);
            ASSERT_NE(buffer, nullptr);
            EXPECT_EQ(target.GetCapacity(), 1023u);
            // Chosen to sit one below the limit: 1022 is less than 1023 and fits, while one more
            // byte makes 1023, which no longer counts as fitting. The capacity then becomes 2046,
            // twice the old one.
            const std::string first(1022, 'a');
            target.Append(first.data(), first.size());
            EXPECT_EQ(target.GetCapacity(), 1023u) << "1022 is below the capacity";
            target.Append("b", 1);
            EXPECT_EQ(target.GetCapacity(), 2 * 1022u + 2) << "1023 is not below it";
            target.Append("", 0);
            const XMLByte lines[] = {'x', '\n', 'y', '\r'};
            target.writeChars(lines, sizeof lines, nullptr);
        }
        // The first part is 1022 letters plus "b". The twelve further bytes are x and y plus two
        // escapes of five characters each; the empty append adds nothing.
        ASSERT_EQ(length, 1023u + 12u);
        const std::string text(reinterpret_cast<const char*>(buffer), length);
        EXPECT_EQ(text, std::string(1022, 'a') + "bx&#xA;y&#xD;");
        // Memory goes back the way it was obtained. soap_end releases what the context allocated,
        // and soap_free then releases the context itself.
        if (context == nullptr) {
            std::free(buffer);
        } else {
            soap_end(context);
            soap_free(context);
        }
    }
}

TEST_F(KelXMLContentTest, MalformedOrEmptyXmlLeavesNoDocument)
{
    for (const std::string xml : {"", "<ROOT>", "<ROOT></OTHER>", "not xml", "<ROOT a='1' a='2'/>"}) {
        SCOPED_TRACE(xml);
        // Starts from a good document to show that a failed parse also removes the old one, so a
        // caller cannot go on working with stale XML.
        const auto content = ContentFrom("<OLD/>");
        ASSERT_NE(content->GetDocument(), nullptr);
        content->SetDocumentFromBuffer(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size());
        EXPECT_EQ(content->GetDocument(), nullptr);
        unsigned char* buffer = nullptr;
        std::int32_t length = 0;
        // With no document the calls answer with false or null and do not throw.
        EXPECT_FALSE(content->DOMDocumentToBuffer(&buffer, &length, nullptr));
        EXPECT_EQ(content->GetNodeById(1), nullptr);
        EXPECT_EQ(content->CreateElement(L"P"), nullptr);
    }
}

TEST_F(KelXMLContentTest, AnExternalEntityIsNeverRead)
{
    ExternalFetchProbe probe;
    // One entity points to a file and the other to a listening address. A parser that followed
    // them would put the file's text into ROOT or cause a connection, and both are checked.
    const std::string xml = "<!DOCTYPE ROOT [<!ENTITY secret SYSTEM \"" + probe.SecretUrl() + "\">"
                            "<!ENTITY remote SYSTEM \"" + probe.ListenerUrl("x.xml") + "\">]>"
                            "<ROOT nodeid=\"1\">&secret;&remote;</ROOT>";
    const auto content = ContentFrom(xml);
    // Both outcomes of the parse are accepted, a document without the entity text or no document.
    // What matters is that nothing was fetched.
    const std::string text = content->GetDocument() != nullptr ? SerialisedText(*content) : std::string();
    EXPECT_EQ(text.find(ExternalFetchProbe::SecretText()), std::string::npos) << text;
    EXPECT_EQ(probe.Connections(), 0);
}

TEST_F(KelXMLContentTest, NodeIdsCountOnFromTheRootsLastId)
{
    const auto content = ContentFrom("<ROOT nodeid=\"1\" lastid=\"41\"><P nodeid=\"2\"/></ROOT>");
    // The counter starts from the root's lastid and not from the highest nodeid, which is just 2
    // here. The next id is therefore 42.
    EXPECT_EQ(content->GetLastId(), 41);
    EXPECT_EQ(content->NextId(), 42);
    // Each id handed out is written back to the root at once, so a document saved later continues
    // after it and ids are not given twice.
    EXPECT_EQ(AttributeText(content->GetDocument()->getDocumentElement(), u"lastid"), L"42");
    EXPECT_FALSE(content->IsModified()) << "handing out an id is no change";

    // CreateElement takes the next id itself, so the two calls give 43 and 44. The element belongs
    // to no parent yet, and placing it is up to the caller.
    DOMElement* first = content->CreateElement(L"P");
    DOMElement* second = content->CreateElement(L"P");
    EXPECT_EQ(AttributeText(first, u"nodeid"), L"43");
    EXPECT_EQ(AttributeText(second, u"nodeid"), L"44");
    EXPECT_EQ(first->getParentNode(), nullptr) << "created detached";
    EXPECT_EQ(AttributeText(content->GetDocument()->getDocumentElement(), u"lastid"), L"44");
    EXPECT_FALSE(content->IsModified());

    DOMElement* root = content->GetDocument()->getDocumentElement();
    // Unlike CreateElement, this also inserts the element as the last child and marks the content
    // modified.
    DOMElement* appended = content->AppendNewElement(root, L"Q");
    EXPECT_EQ(root->getLastChild(), appended);
    EXPECT_EQ(AttributeText(appended, u"nodeid"), L"45");
    EXPECT_TRUE(content->IsModified());
    EXPECT_EQ(content->FindNodeById(45), appended);

    // Without a document the counter still runs.
    KelXMLContent empty(6, 1, 0);
    EXPECT_EQ(empty.NextNodeId(), 1);
    EXPECT_EQ(empty.NextNodeId(), 2);
}

TEST_F(KelXMLContentTest, ALastIdThatIsNoNumberKeepsTheCounter)
{
    const auto content = ContentFrom("<ROOT lastid=\"7\"/>");
    // The second document replaces the first, but "x7" is not a number, so the 7 read before stays
    // in force and the counter does not fall back to 0.
    const std::string other = "<ROOT lastid=\"x7\"/>";
    content->SetDocumentFromBuffer(reinterpret_cast<const std::uint8_t*>(other.data()), other.size());
    EXPECT_EQ(content->GetLastId(), 7);
}

TEST_F(KelXMLContentTest, LookupClearingAndRemovingNodes)
{
    const auto content = ContentFrom("<ROOT nodeid=\"5\"><P nodeid=\"1\">text<?pi x?><B/><I nodeid=\"2\"/>"
                                     "<U nodeid=\"3\"><S nodeid=\"4\"/></U></P></ROOT>");
    DOMElement* root = content->GetDocument()->getDocumentElement();
    EXPECT_EQ(content->GetNodeById(5), root);
    EXPECT_EQ(content->GetNodeById(9), nullptr);

    DOMElement* cleared = content->ClearNodeContent(1);
    ASSERT_NE(cleared, nullptr);
    std::vector<std::u16string> kept;
    for (DOMNode* child = cleared->getFirstChild(); child != nullptr; child = child->getNextSibling())
        kept.emplace_back(child->getNodeName());
    EXPECT_EQ(kept, (std::vector<std::u16string>{u"I", u"U"}));
    EXPECT_FALSE(content->IsModified());

    // An element and its own descendant named together: both go, nothing is released twice.
    content->RemoveNodes({3, 4, 2});
    EXPECT_TRUE(content->IsModified());
    EXPECT_EQ(cleared->getFirstChild(), nullptr);
    EXPECT_EQ(content->GetNodeById(4), nullptr);

    KelXMLContent empty(6, 1, 0);
    empty.RemoveNodes({1});
    EXPECT_TRUE(empty.IsModified()) << "marked modified also without a document";
    EXPECT_EQ(empty.ClearNodeContent(1), nullptr);
}

TEST_F(KelXMLContentTest, MapNodeIdsMatchesByNameAndPosition)
{
    const auto mine = ContentFrom("<ROOT nodeid=\"10\"><NODE nodeid=\"1\"><T nodeid=\"3\"/></NODE>"
                                  "<NODE nodeid=\"2\"/><OTHER nodeid=\"8\"/></ROOT>");
    const auto theirs = ContentFrom("<ROOT nodeid=\"20\"><NODE/><NODE nodeid=\"5\"><T nodeid=\"6\"/></NODE>"
                                    "<NODE nodeid=\"7\"/><DIFFERENT nodeid=\"9\"/></ROOT>");
    std::map<int, int> map;
    // Keys are ids of this side, values are ids of the other. NODE 1 is this side's first and
    // pairs with 5, the first one there that has an id, and their T children give 3 to 6. NODE 2
    // pairs with 7. OTHER and DIFFERENT do not match by name, and the root ids 10 and 20 are not
    // entered.
    mine->MapNodeIds(*theirs, map);
    // The other side counts only children with a node id; this side counts all.
    EXPECT_EQ(map, (std::map<int, int>{{1, 5}, {2, 7}, {3, 6}}));

    const auto different = ContentFrom("<OTHERROOT><NODE nodeid=\"5\"/></OTHERROOT>");
    std::map<int, int> none;
    mine->MapNodeIds(*different, none);
    EXPECT_TRUE(none.empty()) << "roots of different names match nothing";

    // An element of this side without a numeric node id maps nothing, and what lies below it
    // is still matched.
    const auto noId = ContentFrom("<ROOT><NODE nodeid=\"x\"/><NODE><T nodeid=\"4\"/></NODE><EM/></ROOT>");
    const auto marked = ContentFrom("<ROOT><NODE nodeid=\"5\"/><NODE nodeid=\"7\"><T nodeid=\"6\"/></NODE>"
                                    "<EM nodeid=\"0\"/></ROOT>");
    std::map<int, int> partial;
    // The first NODE has the id "x" and still takes up the first position, so the second pairs
    // with 7. Neither gets an entry, yet T below the second gives 4 to 6. EM has no id here, so no
    // pair with the other side's 0 appears.
    noId->MapNodeIds(*marked, partial);
    EXPECT_EQ(partial, (std::map<int, int>{{4, 6}}));
}

TEST_F(KelXMLContentTest, ReplaceContentCopiesTheOtherRootAndItsLastId)
{
    const auto mine = ContentFrom("<ROOT lastid=\"3\"><A nodeid=\"1\"/></ROOT>");
    const auto theirs = ContentFrom("<ROOT lastid=\"12\"><B nodeid=\"11\"/></ROOT>");
    mine->ReplaceContent(*theirs);
    EXPECT_EQ(mine->GetLastId(), 12);
    ASSERT_NE(mine->GetNodeById(11), nullptr);
    // A DOM node belongs to one document, so the other root has to be copied into this one. A node
    // still owned by the other document would dangle once that content is deleted.
    EXPECT_EQ(mine->GetNodeById(11)->getOwnerDocument(), mine->GetDocument());
    EXPECT_EQ(mine->GetNodeById(1), nullptr);
}

// The default of 999 for nodeid is there to be noticed if it ever reaches a document. The align
// attribute has no default, and CAPTION and DESCRIPTION differ only in the fixed value of the same
// attribute.
constexpr char kContentTestSchema[] = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="ROOT"><xs:complexType><xs:sequence>
      <xs:element ref="P" minOccurs="0" maxOccurs="unbounded"/>
      <xs:element ref="CAPTION" minOccurs="0"/><xs:element ref="DESCRIPTION" minOccurs="0"/>
    </xs:sequence>
    <xs:attribute name="nodeid" type="xs:string" default="999"/>
    <xs:attribute name="lastid" type="xs:string"/>
    <xs:attribute name="lang" type="xs:string" default="es"/>
  </xs:complexType></xs:element>
  <xs:element name="P"><xs:complexType mixed="true">
    <xs:attribute name="nodeid" type="xs:string" default="999"/>
    <xs:attribute name="style" type="xs:string" default="body"/>
    <xs:attribute name="align" type="xs:string"/>
  </xs:complexType></xs:element>
  <xs:element name="CAPTION"><xs:complexType>
    <xs:attribute name="isAIImageDescription" type="xs:string" fixed="false"/></xs:complexType></xs:element>
  <xs:element name="DESCRIPTION"><xs:complexType>
    <xs:attribute name="isAIImageDescription" type="xs:string" fixed="true"/></xs:complexType></xs:element>
</xs:schema>)";

TEST_F(KelXMLContentTest, SchemaDefaultsFillMissingAttributesButNeverTheNodeId)
{
    const auto content = ContentFrom("<ROOT lastid=\"2\"><P nodeid=\"1\" style=\"head\"/><P nodeid=\"2\"/></ROOT>",
                                     kContentTestSchema);
    EXPECT_TRUE(content->IsModified());
    DOMElement* root = content->GetDocument()->getDocumentElement();
    EXPECT_EQ(AttributeText(root, u"lang"), L"es") << "the root too";
    // The root has no nodeid in the source and the schema offers 999. It stays without one,
    // because a default shared by many elements would make lookups by id ambiguous.
    EXPECT_FALSE(root->hasAttribute(u"nodeid"));
    EXPECT_EQ(AttributeText(root, u"lastid"), L"2") << "present attributes stay";
    EXPECT_EQ(AttributeText(content->GetNodeById(1), u"style"), L"head");
    EXPECT_EQ(AttributeText(content->GetNodeById(2), u"style"), L"body");
    // Checked with hasAttribute because the text would be empty either way.
    EXPECT_TRUE(content->GetNodeById(2)->hasAttribute(u"align")) << "no default: the empty value";
    EXPECT_EQ(std::string(content->GetSchema().begin(), content->GetSchema().end()), kContentTestSchema);

    // Nothing missing: not modified.
    content->SetModified(false);
    // The first pass has already added what was missing, so a second one finds nothing to do and
    // leaves the flag as it was set.
    content->ApplySchemaDefaults();
    EXPECT_FALSE(content->IsModified());

    DOMElement* created = content->CreateElement(L"P");
    // The root's lastid is 2, so the new element gets 3. The schema defaults are also applied to
    // elements created later, which is where the style comes from.
    EXPECT_EQ(AttributeText(created, u"nodeid"), L"3") << "the fresh id, not the schema's default";
    EXPECT_EQ(AttributeText(created, u"style"), L"body");
}

TEST_F(KelXMLContentTest, FindChildElementNameByFixedAttributeValue)
{
    const auto content = ContentFrom("<ROOT/>", kContentTestSchema);
    const DOMElement& root = *content->GetDocument()->getDocumentElement();
    // Filled beforehand to show that the result is overwritten. Likewise the last search finds
    // nothing and has to clear the name, not leave the CAPTION of the search before it.
    std::wstring name = L"stale";
    content->FindChildElementName(name, root, L"isAIImageDescription", L"true");
    EXPECT_EQ(name, L"DESCRIPTION");
    content->FindChildElementName(name, root, L"isAIImageDescription", L"false");
    EXPECT_EQ(name, L"CAPTION");
    content->FindChildElementName(name, root, L"isAIImageDescription", L"maybe");
    EXPECT_EQ(name, L"");
}

TEST_F(KelXMLContentTest, ASchemaThatDoesNotCompileThrowsFromCreateElement)
{
    const auto content = ContentFrom("<ROOT lastid=\"1\"/>");
    // The start tag is never closed, so the schema is not well-formed XML.
    const std::string broken = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">";
    EXPECT_THROW(content->SetSchema(reinterpret_cast<const std::uint8_t*>(broken.data()), broken.size()),
                 SAXParseException);
    // The failed SetSchema does not put the content back to having no schema: creating an element
    // runs into the same error. Callers of CreateElement have to expect the exception as well.
    EXPECT_THROW(content->CreateElement(L"P"), SAXParseException);
}

TEST_F(KelXMLContentTest, DocumentIdsAndElementHelpers)
{
    KelXMLContent content(6, 1, 17);
    EXPECT_EQ(content.GetExtraId(), 17);
    EXPECT_FALSE(content.IsUsed());
    content.AddDocumentId(3);
    content.AddDocumentId(3);
    content.AddDocumentId(1);
    // The second 3 changes nothing, since the ids form a set.
    EXPECT_EQ(content.GetDocumentIds(), (std::set<int>{1, 3}));
    EXPECT_TRUE(content.HasDocumentId(3));
    // The result tells whether the last id has gone, not whether the id was found. Removing 3
    // leaves {1} and gives false; removing 1 leaves nothing and gives true.
    EXPECT_FALSE(content.RemoveDocumentId(3));
    EXPECT_TRUE(content.RemoveDocumentId(1));
    EXPECT_FALSE(content.IsUsed());

    const auto elements = ContentFrom("<R><A nofixedimagewidth=\"true\" relatednodeid=\" 12 \"/>"
                                      "<B nofixedimagewidth=\"TRUE\" relatednodeid=\"12x\"/><C/></R>");
    const DOMElement* a = elements->GetDocument()->getDocumentElement()->getFirstElementChild();
    const DOMElement* b = a->getNextElementSibling();
    const DOMElement* c = b->getNextElementSibling();
    EXPECT_TRUE(KelXMLContent::HasNoFixedImageWidth(*a));
    // The comparison is case-sensitive, so "TRUE" does not count.
    EXPECT_FALSE(KelXMLContent::HasNoFixedImageWidth(*b));
    EXPECT_FALSE(KelXMLContent::HasNoFixedImageWidth(*c));
    EXPECT_EQ(KelXMLContent::GetRelatedNodeId(*a), 12);
    // The related id follows the whole-number rule too: spaces are accepted, while "12x" and a
    // missing attribute give 0.
    EXPECT_EQ(KelXMLContent::GetRelatedNodeId(*b), 0);
    EXPECT_EQ(KelXMLContent::GetRelatedNodeId(*c), 0);
}

// The record's bytes built by hand.
class RecordBytes
{
public:
    // Appends four bytes, lowest first, so 99 becomes 63 00 00 00 in hex. The cast to unsigned
    // lets -1 come out as four FF bytes.
    RecordBytes& Int(std::int32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes_.push_back(static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF));
        return *this;
    }
    // The length prefix counts bytes and has no terminator after the data, so an empty block is
    // just four zero bytes.
    RecordBytes& Block(const std::string& data)
    {
        Int(static_cast<std::int32_t>(data.size()));
        bytes_ += data;
        return *this;
    }
    // Writes each UTF-16 unit with its low byte first. The prefix is again in bytes, so u"n" has
    // length 2 followed by 6E 00.
    RecordBytes& Wide(const std::u16string& text)
    {
        std::string data;
        for (const char16_t unit : text) {
            data.push_back(static_cast<char>(unit & 0xFF));
            data.push_back(static_cast<char>(unit >> 8));
        }
        return Block(data);
    }
    RecordBytes& Bool(bool value)
    {
        bytes_.push_back(value ? 1 : 0);
        return *this;
    }
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// Declares R without attributes, so setting the schema adds no defaults and the document keeps
// exactly the bytes the test expects.
constexpr char kContentPlainSchema[] = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">)"
                                R"(<xs:element name="R"/></xs:schema>)";

std::string WrittenRecord(const VySerializable& record)
{
    VyMemSerializer out(nullptr, 0, VySerializer::kModeWrite);
    EXPECT_TRUE(record.Write(out));
    return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetSize());
}

TEST_F(KelXMLContentTest, RecordBytesAreTheDocumentedOnesAndReadBack)
{
    // Written just as the serialiser gives it back, with declaration and escaped line feed, so
    // that the same string serves as input and as the expected first block.
    const std::string xml = std::string(kXmlDeclaration) + "<R lastid=\"41\" nodeid=\"1\">a&#xA;b</R>";
    const auto content = ContentFrom(xml, kContentPlainSchema);
    content->SetSchemaName(L"Noticia \u00e9");
    content->SetModified(true);
    // Added as 3 and 1 but stored in ascending order, so the record holds the count 2 followed by
    // 1 and 3.
    content->AddDocumentId(3);
    content->AddDocumentId(1);
    content->SetStale(true);
    // The order is type, object id, extra id, document, schema, schema name, modified flag, number
    // of document ids, the ids, and the stale flag. Changing it breaks records already stored.
    const std::string expected = RecordBytes()
                                     .Int(6)
                                     .Int(99)
                                     .Int(0)
                                     .Block(xml)
                                     .Block(kContentPlainSchema)
                                     .Wide(u"Noticia \u00e9")
                                     .Bool(true)
                                     .Int(2)
                                     .Int(1)
                                     .Int(3)
                                     .Bool(true)
                                     .Bytes();
    const std::string written = WrittenRecord(*content);
    EXPECT_EQ(written, expected);

    KelXMLContent read(0, 0, 0);
    VyMemSerializer in(written.data(), written.size(), VySerializer::kModeRead);
    ASSERT_TRUE(read.Read(in));
    EXPECT_EQ(read.GetType(), 6);
    EXPECT_EQ(read.GetObjectId(), 99);
    EXPECT_EQ(SerialisedText(read), xml);
    EXPECT_EQ(read.GetSchema(), content->GetSchema());
    EXPECT_EQ(read.GetSchemaName(), L"Noticia \u00e9");
    EXPECT_TRUE(read.IsModified());
    EXPECT_EQ(read.GetDocumentIds(), (std::set<int>{1, 3}));
    EXPECT_TRUE(read.IsStale());
    EXPECT_EQ(read.GetLastId(), 41) << "restored from the root";
    // Writing what was read gives the same bytes, so nothing is lost or altered by a round trip.
    EXPECT_EQ(WrittenRecord(read), expected);
}

TEST_F(KelXMLContentTest, ARecordWithoutADocumentHasAnEmptyFirstBlock)
{
    KelXMLContent content(6, 5, 0);
    // Absent parts are still written as blocks of length 0, which keeps the later fields at a
    // place the reader can find.
    const std::string expected =
        RecordBytes().Int(6).Int(5).Int(0).Block("").Block("").Wide(u"").Bool(false).Int(0).Bool(false).Bytes();
    const std::string written = WrittenRecord(content);
    EXPECT_EQ(written, expected);
    KelXMLContent read(0, 0, 0);
    VyMemSerializer in(written.data(), written.size(), VySerializer::kModeRead);
    ASSERT_TRUE(read.Read(in));
    EXPECT_EQ(read.GetDocument(), nullptr);
    EXPECT_FALSE(read.IsModified()) << "the stored value overwrites what the schema did";
}

TEST_F(KelXMLContentTest, BrokenRecordsFailTheRead)
{
    // A well-formed record that has to read successfully first. Otherwise the damaged ones below
    // might fail because of a wrong layout and prove nothing.
    const std::string good = RecordBytes().Int(6).Int(5).Int(0).Block("<R/>").Block("").Wide(u"n").Bool(false)
                                 .Int(1).Int(4).Bool(false).Bytes();
    struct Broken
    {
        const char* name;
        std::string bytes;
    };
    // The first case lacks just the final byte, the stale flag. The next two announce more bytes
    // than follow, 0x7FFFFFFF with four left and 100 with none. A count of -1 must not be taken as
    // an empty list, and the last schema is cut off inside its tag.
    const Broken cases[] = {
        {"CutShort", good.substr(0, good.size() - 1)},
        {"BlockLongerThanTheRest", RecordBytes().Int(6).Int(5).Int(0).Int(0x7FFFFFFF).Bytes() + "<R/>"},
        {"SchemaLongerThanTheRest", RecordBytes().Int(6).Int(5).Int(0).Block("<R/>").Int(100).Bytes()},
        {"NegativeIdCount", RecordBytes().Int(6).Int(5).Int(0).Block("").Block("").Wide(u"").Bool(false)
                                .Int(-1).Bool(false).Bytes()},
        {"SchemaThatDoesNotCompile", RecordBytes().Int(6).Int(5).Int(0).Block("<R/>").Block("<xs:schema").Bytes()},
    };
    {
        KelXMLContent read(0, 0, 0);
        VyMemSerializer in(good.data(), good.size(), VySerializer::kModeRead);
        ASSERT_TRUE(read.Read(in)) << "the control reads";
    }
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.name);
        KelXMLContent read(0, 0, 0);
        VyMemSerializer in(c.bytes.data(), c.bytes.size(), VySerializer::kModeRead);
        // The last case matters most here: SetSchema throws for a schema that does not compile,
        // but Read has to turn that into false and let no exception out.
        EXPECT_FALSE(read.Read(in));
    }
}

TEST_F(KelXMLContentTest, ReleaseDeletesAtZero)
{
    // A new content starts with one reference. AddRef makes two, the first Release brings it back
    // to one, and the second reaches zero and deletes it, so the pointer must not be used after
    // that.
    auto* content = new KelXMLContent(6, 1, 0);
    content->AddRef();
    content->Release();
    EXPECT_EQ(content->GetType(), 6) << "one reference left";
    content->Release(); // deleted here; the sanitizer build checks nothing leaks
}

} // namespace
