/*
 * Pins down IsPlainWellFormedXml, a check that answers true for a narrow, simple form of XML and
 * false for the rest, well-formed or not. A table of hand-written documents fixes where that form
 * ends, with its limits tested on both sides. A second test then mutates two plain documents byte
 * by byte and asks Expat about each variant the check accepts. The comparison runs one way: a
 * refusal by the check is harmless when Expat would accept, while an acceptance that Expat refuses
 * fails the test.
 */
#include "session/detail/PlainXmlCheck.h"

#include <expat.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace
{

// Whether Expat, as the request guard creates it, finds the document well-formed.
bool ExpatAccepts(std::string_view document)
{
    // A null encoding leaves the choice to the document. This parser does no namespace processing,
    // so the undeclared prefix in kAllOfThePlainForm is no error for it.
    XML_Parser parser = XML_ParserCreate(nullptr);
    // The final flag tells Expat that no more input follows, so an empty document or an unclosed
    // root is an error and not just an unfinished parse.
    const bool accepted =
        XML_Parse(parser, document.data(), static_cast<int>(document.size()), XML_TRUE) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return accepted;
}

// A depth of 2 gives <e><e></e></e>; the innermost element is empty, so the depth is the number of
// elements open at once.
std::string NestedElements(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<e>";
    for (int i = 0; i < depth; ++i)
        text += "</e>";
    return text;
}

// The index keeps the names distinct, as in a0="v" a1="v" for a count of 2; a repeated name would
// make the document malformed and hide what the count alone does.
std::string ElementWithAttributes(int count)
{
    std::string text = "<e";
    for (int i = 0; i < count; ++i)
        text += " a" + std::to_string(i) + "=\"v\"";
    return text + "/>";
}

const std::string kReadyRequest =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:mkel=\"urn:kelstream-mini\">"
    "<SOAP-ENV:Body><mkel:Command><command xsi:type=\"mkel:AreYouReady-Request\"></command></mkel:Command>"
    "</SOAP-ENV:Body></SOAP-ENV:Envelope>\n";

// Every construct of the plain form at least once.
const std::string kAllOfThePlainForm =
    "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\r\n<a:r x=\"1&amp;2]\" y='&lt;&quot;&apos;&gt;>' >\n"
    "\t<b_c.d-e/>text &amp; more<f g = \"h\"\t></f ><i/></a:r>\n";

// A false in plain covers two kinds of document, malformed ones and well-formed ones outside the
// plain form, so it says nothing about what Expat would answer.
struct PlainCase
{
    const char* name;
    std::string document;
    bool plain;
};

TEST(PlainXmlCheckTest, TellsPlainDocumentsFromTheRest)
{
    // The limits come in pairs: 64 levels pass and 65 fail, 32 attributes pass and 33 fail. The
    // NUL row gives its length, 8, because a string built from the bare literal would end at the
    // NUL and test "<r>" instead.
    const PlainCase cases[] = {
        {"a request", kReadyRequest, true},
        {"every construct of the plain form", kAllOfThePlainForm, true},
        {"one empty root", "<r/>", true},
        {"no declaration, space around the root", " \n<r></r>\r\n\t", true},
        {"64 elements deep", NestedElements(64), true},
        {"32 attributes", ElementWithAttributes(32), true},
        // Not well-formed.
        {"nothing", "", false},
        {"white space only", " \n", false},
        {"mismatched end tag", "<r><a></b></r>", false},
        {"element not closed", "<r><a></r>", false},
        {"root not closed", "<r><a/>", false},
        {"end tag without start", "<r/></r>", false},
        {"text after the root", "<r/>x", false},
        {"text before the root", "x<r/>", false},
        {"two roots", "<r/><r/>", false},
        {"duplicate attribute", "<r a=\"1\" a=\"2\"/>", false},
        {"attributes without space between", "<r a=\"1\"b=\"2\"/>", false},
        {"unquoted value", "<r a=1/>", false},
        {"value not closed", "<r a=\"1/>", false},
        {"\"<\" in a value", "<r a=\"<\"/>", false},
        {"unknown entity", "<r>&nbsp;</r>", false},
        {"entity without \";\"", "<r>&amp</r>", false},
        {"bare \"&\"", "<r>a & b</r>", false},
        {"name starting with a digit", "<1r/>", false},
        {"space after \"<\"", "< r/>", false},
        {"control character", std::string("<r>\x01</r>"), false},
        {"NUL", std::string("<r>\0</r>", 8), false},
        {"declaration not at the start", " <?xml version=\"1.0\"?><r/>", false},
        {"declaration without version", "<?xml encoding=\"UTF-8\"?><r/>", false},
        {"declaration not closed", "<?xml version=\"1.0\"<r/>", false},
        {"\"]]>\" in text", "<r>]]></r>", false},
        // Well-formed, but left to the parser.
        {"document type declaration", "<!DOCTYPE r [<!ENTITY a \"b\">]><r>&a;</r>", false},
        {"comment", "<r><!-- c --></r>", false},
        {"processing instruction", "<r><?p x?></r>", false},
        {"CDATA section", "<r><![CDATA[x]]></r>", false},
        {"character reference", "<r>&#65;</r>", false},
        {"\"]\" in text", "<r>a]</r>", false},
        {"UTF-8 text", "<r>\xc3\xa9</r>", false},
        {"byte order mark", "\xef\xbb\xbf<r/>", false},
        {"version 1.1", "<?xml version=\"1.1\"?><r/>", false},
        {"another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>", false},
        {"65 elements deep", NestedElements(65), false},
        {"33 attributes", ElementWithAttributes(33), false},
        {"name starting with \":\"", "<:r/>", false},
    };
    for (const PlainCase& plainCase : cases) {
        EXPECT_EQ(IsPlainWellFormedXml(plainCase.document), plainCase.plain) << plainCase.name;
        // Expat is asked about the plain rows alone, since rows such as the comment or the CDATA
        // section are refused by the check though they are well-formed.
        if (plainCase.plain)
            EXPECT_TRUE(ExpatAccepts(plainCase.document)) << plainCase.name;
    }
}

// What the check accepts the parser accepts: every document one byte away from a plain one (a byte
// removed, replaced or inserted, each of a set chosen to make and break the form).
TEST(PlainXmlCheckTest, AcceptsNothingTheParserRefuses)
{
    static const char kBytes[] = "<>/?!&;#=\"' \t\r\n[]-:._axX19\0\x7f\x80\xc3\xff";
    // The set holds a NUL in its middle, so the view takes its length from the array, less the
    // closing terminator; measured as a C string it would lose the NUL and the bytes after it.
    const std::string_view bytes(kBytes, sizeof kBytes - 1);
    int accepted = 0;
    for (const std::string& original : {kReadyRequest, kAllOfThePlainForm}) {
        // The position one past the end is included for insertions, which append there. With 31
        // bytes in the set, a position inside the document gives 1 + 31 + 31 = 63 variants and the
        // end position gives 31.
        for (std::size_t at = 0; at <= original.size(); ++at) {
            std::vector<std::string> variants;
            if (at < original.size())
                variants.push_back(std::string(original).erase(at, 1));
            for (const char byte : bytes) {
                variants.push_back(std::string(original).insert(at, 1, byte));
                if (at < original.size()) {
                    variants.push_back(original);
                    variants.back()[at] = byte;
                }
            }
            for (const std::string& variant : variants) {
                if (!IsPlainWellFormedXml(variant))
                    continue;
                ++accepted;
                // Stops at the first disagreement and prints the variant, which is itself the
                // document needed to reproduce it.
                ASSERT_TRUE(ExpatAccepts(variant)) << "the check accepted: " << variant;
            }
        }
    }
    // Many of them stay plain and well-formed: the comparison is not empty.
    EXPECT_GT(accepted, 1000);
}

} // namespace
