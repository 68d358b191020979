// Parsers configured for outside XML neither read local files nor connect anywhere, and an entity
// bomb ends in a parse error instead of filling memory.
#include "common/XercesSafeParsing.h"

#include "ExternalFetchProbe.h"
#include "XercesTestEnvironment.h"
#include "common/VyXMLChConv.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>

#include <memory>
#include <string>

using namespace XERCES_CPP_NAMESPACE;

namespace {

// What a parse gave: the document's text, or the parse error.
struct ParseResult {
    // A failed DOM parse leaves this empty, while a failed SAX parse keeps the characters
    // delivered before the error.
    std::string text;
    bool failed = false;
};

// Reads the text from the finished tree, through the root element. Each wide character is narrowed
// to one char, so the tests keep the text they compare in ASCII.
ParseResult ParseWithDom(const std::string& xml, bool safe)
{
    XercesDOMParser parser;
    // HandlerBase ignores warnings and ordinary errors, so only a fatal error sets failed.
    HandlerBase errors; // throws on fatal errors
    parser.setErrorHandler(&errors);
    if (safe)
        ConfigureSafeParsing(parser);
    // The last argument leaves the buffer with the caller, so xml has to stay alive and unchanged
    // until the parse is over.
    const MemBufInputSource source(reinterpret_cast<const XMLByte*>(xml.data()), xml.size(), u"test", false);
    ParseResult result;
    try {
        parser.parse(source);
        DOMDocument* document = parser.getDocument();
        if (document != nullptr && document->getDocumentElement() != nullptr) {
            const VyXMLChConv text(document->getDocumentElement()->getTextContent());
            result.text = std::string(text.GetWideText().begin(), text.GetWideText().end());
        }
    } catch (const SAXParseException&) {
        result.failed = true;
    }
    return result;
}

class TextCollector : public DefaultHandler
{
public:
    void characters(const XMLCh* const chars, const XMLSize_t length) override
    {
        // The parser passes a pointer and a length, with no promise of a terminator; the temporary
        // string supplies the one that c_str() needs.
        const VyXMLChConv text(std::u16string(chars, length).c_str());
        // One run of text can arrive in several calls, for instance around an entity reference, so
        // the pieces are joined.
        collected.append(text.GetWideText().begin(), text.GetWideText().end());
    }
    std::string collected;
};

ParseResult ParseWithSax(const std::string& xml, bool safe)
{
    // The factory hands ownership of the reader to its caller.
    std::unique_ptr<SAX2XMLReader> reader(XMLReaderFactory::createXMLReader());
    TextCollector handler;
    reader->setContentHandler(&handler);
    reader->setErrorHandler(&handler); // DefaultHandler throws on fatal errors
    if (safe)
        ConfigureSafeParsing(*reader);
    const MemBufInputSource source(reinterpret_cast<const XMLByte*>(xml.data()), xml.size(), u"test", false);
    ParseResult result;
    try {
        reader->parse(source);
    } catch (const SAXParseException&) {
        result.failed = true;
    }
    // Copied after the catch, so text that came before a fatal error is still returned.
    result.text = handler.collected;
    return result;
}

using SafeParseFunction = ParseResult (*)(const std::string&, bool);

// On Linux this is a high-water mark in kilobytes that never falls; a difference between two calls
// shows only growth beyond the earlier peak.
long PeakResidentKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

std::string EntityBomb()
{
    std::string xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE bomb [\n<!ENTITY l0 \"lol\">\n";
    // Each level refers ten times to the one below: l1 is 10 copies of "lol", l2 is 100, and l9 is
    // 10^9 copies, or 3 * 10^9 characters, from a document of under 1 KB.
    for (int level = 1; level <= 9; ++level) {
        xml += "<!ENTITY l" + std::to_string(level) + " \"";
        for (int i = 0; i < 10; ++i)
            xml += "&l" + std::to_string(level - 1) + ";";
        xml += "\">\n";
    }
    return xml + "]>\n<bomb>&l9;</bomb>";
}

class XercesSafeParsingTest : public ::testing::TestWithParam<SafeParseFunction>
{
protected:
    void SetUp() override
    {
        // Has to come before a parser is built, because Xerces needs its platform initialised
        // first.
        EnsureXercesInitialised();
        // Without a working listener, a count of zero connections would prove nothing.
        ASSERT_TRUE(probe_.IsListening());
    }

    ExternalFetchProbe probe_;
};

} // namespace

TEST_P(XercesSafeParsingTest, ExternalGeneralEntityReadsNoFile)
{
    const std::string xml = "<!DOCTYPE r [<!ENTITY secret SYSTEM \"" + probe_.SecretUrl() +
                            "\">]>\n<r>before &secret; after</r>";
    const ParseResult unsafe = GetParam()(xml, false);
    // The control run: if the default parser did not deliver the secret, its absence below would
    // say nothing about the safe settings.
    ASSERT_NE(unsafe.text.find(ExternalFetchProbe::SecretText()), std::string::npos)
        << "the library's defaults read the file, so the trap works";

    const ParseResult safe = GetParam()(xml, true);
    // The entity is left out without a fatal error, and the text around it still arrives.
    EXPECT_FALSE(safe.failed);
    EXPECT_EQ(safe.text.find(ExternalFetchProbe::SecretText()), std::string::npos) << safe.text;
    EXPECT_NE(safe.text.find("before"), std::string::npos) << safe.text;
}

TEST_P(XercesSafeParsingTest, ExternalDtdAndEntityAtAUrlMakeNoConnection)
{
    const std::string xml = "<!DOCTYPE r SYSTEM \"" + probe_.ListenerUrl("outside.dtd") +
                            "\" [<!ENTITY remote SYSTEM \"" + probe_.ListenerUrl("remote.txt") +
                            "\">]>\n<r>&remote;</r>";
    const ParseResult safe = GetParam()(xml, true);
    EXPECT_FALSE(safe.failed);
    // The document offers two reasons to connect, the external DTD subset and the entity used in
    // the body; neither may reach the listener.
    EXPECT_EQ(probe_.Connections(), 0);
}

TEST_P(XercesSafeParsingTest, EntityBombFailsWithAParseError)
{
    // Taken before the parse, since earlier tests in the same process may already have raised the
    // peak.
    const long before = PeakResidentKilobytes();
    const ParseResult safe = GetParam()(EntityBomb(), true);
    EXPECT_TRUE(safe.failed);
    EXPECT_LT(PeakResidentKilobytes() - before, 100 * 1024) << "peak resident size grew by more than 100 MiB";
}

INSTANTIATE_TEST_SUITE_P(DomParserAndSaxReader, XercesSafeParsingTest, ::testing::Values(&ParseWithDom, &ParseWithSax),
                         [](const ::testing::TestParamInfo<SafeParseFunction>& info) {
                             // The returned word becomes the suffix of the test name, so a failure
                             // shows which parser it came from.
                             return info.param == &ParseWithDom ? std::string("Dom") : std::string("Sax");
                         });
