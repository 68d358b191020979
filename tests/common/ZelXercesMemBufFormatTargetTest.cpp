/*
 * Checks that the target turns tab, line feed and carriage return into character references and
 * copies other bytes unchanged. The first test feeds it raw bytes; the second sends a DOM document
 * through the serializer into the target and parses the result again. A parser turns a raw tab or
 * line break in an attribute into a space, and a raw carriage return in text into a line feed, so
 * the values come back equal only because of the references. Xerces has to be initialised before
 * either test touches it.
 */
#include "common/ZelXercesMemBufFormatTarget.h"

#include "XercesTestEnvironment.h"

#include <gtest/gtest.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>

#include <string>

using namespace XERCES_CPP_NAMESPACE;

namespace {

// Takes the length from the target instead of looking for a terminator, and copies the bytes, so
// the result outlives the target.
std::string Contents(const MemBufFormatTarget& target)
{
    return std::string(reinterpret_cast<const char*>(target.getRawBuffer()), target.getLen());
}

TEST(ZelXercesMemBufFormatTargetTest, ReplacesTabLineFeedAndCarriageReturnBytes)
{
    EnsureXercesInitialised();
    // The pair "\r\n" must stay two references, not be merged into one line break, and the two
    // bytes of a UTF-8 character pass through as they are.
    const std::pair<std::string, std::string> rows[] = {
        {"", ""},
        {"plain", "plain"},
        {"\t", "&#x9;"},
        {"a\tb\nc\rd", "a&#x9;b&#xA;c&#xD;d"},
        {"\r\n\r\n", "&#xD;&#xA;&#xD;&#xA;"},
        {"<a>\xC3\xA9\n</a>", "<a>\xC3\xA9&#xA;</a>"},
    };
    for (const auto& [input, expected] : rows) {
        // The buffer collects what is written to it, so each row needs a new target.
        ZelXercesMemBufFormatTarget target;
        target.writeChars(reinterpret_cast<const XMLByte*>(input.data()), input.size(), nullptr);
        EXPECT_EQ(Contents(target), expected) << testing::PrintToString(input);
    }
}

TEST(ZelXercesMemBufFormatTargetTest, TabsAndLineBreaksSurviveSerialisingAndParsingAgain)
{
    EnsureXercesInitialised();
    const std::u16string value = u"one\ttwo\nthree\rfour\r\nfive";

    DOMImplementation* implementation = DOMImplementationRegistry::getDOMImplementation(u"LS");
    DOMDocument* document = implementation->createDocument(nullptr, u"CONTENT", nullptr);
    DOMElement* root = document->getDocumentElement();
    // The same value goes into an attribute and into a text node, because parsers normalise white
    // space differently in the two.
    root->setAttribute(u"value", value.c_str());
    DOMElement* child = document->createElement(u"P");
    child->appendChild(document->createTextNode(value.c_str()));
    root->appendChild(child);

    auto* ls = static_cast<DOMImplementationLS*>(implementation);
    DOMLSSerializer* serializer = ls->createLSSerializer();
    DOMLSOutput* output = ls->createLSOutput();
    ZelXercesMemBufFormatTarget target;
    output->setByteStream(&target);
    output->setEncoding(u"UTF-8");
    ASSERT_TRUE(serializer->write(document, output));
    // These DOM objects are given back with release(), not delete. The target is a local that the
    // output only points to, so its bytes can still be read afterwards.
    serializer->release();
    output->release();
    document->release();

    const std::string bytes = Contents(target);
    // With pretty-printing off the serializer writes no line break of its own, so nothing outside
    // the root element turns into a character reference.
    EXPECT_EQ(bytes.find_first_of("\t\n\r"), std::string::npos);
    // The first reference comes after the root's start tag begins, so none stands in the prolog,
    // where it would not be well-formed.
    EXPECT_LT(bytes.find("<CONTENT"), bytes.find("&#x"));

    XercesDOMParser parser;
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), u"content");
    parser.parse(source);
    // No error handler is set on this parser, so the count is what reveals a failed parse before
    // the tree is used.
    ASSERT_EQ(parser.getErrorCount(), 0u);
    const DOMElement* parsedRoot = parser.getDocument()->getDocumentElement();
    EXPECT_EQ(std::u16string(parsedRoot->getAttribute(u"value")), value);
    EXPECT_EQ(std::u16string(parsedRoot->getFirstElementChild()->getTextContent()), value);
}

} // namespace
