// XML from outside (server content, archive entries, MathML kept in documents): the DOM parser with
// the safe-parsing settings, then the value readers on every element and text node, and the content
// lookup of elements by node id.

#include "FuzzProcess.h"
#include "common/VyXMLChConv.h"
#include "common/VyXMLUtils.h"
#include "common/XercesSafeParsing.h"
#include "commonclient/Content/GetNodeId.h"
#include "commonclient/Content/KelContentNodeFilterByIndex.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <cstddef>
#include <cstdint>

namespace
{

XERCES_CPP_NAMESPACE_USE

const XMLCh kId[] = {u'i', u'd', 0};
const XMLCh kWidth[] = {u'w', u'i', u'd', u't', u'h', 0};

// Siblings are taken by the loop and children by recursion, so depth counts nesting alone and a
// long row of siblings costs no stack. The root is depth 0; a call at depth 64 does nothing, which
// bounds the stack for deeply nested input.
void Walk(const DOMNode* node, int depth)
{
    for (; node != nullptr && depth < 64; node = node->getNextSibling()) {
        if (node->getNodeType() == DOMNode::ELEMENT_NODE) {
            const auto* element = static_cast<const DOMElement*>(node);
            (void)GetIntAttribute(*element, kId, -1);
            (void)GetDoubleAttribute(*element, kWidth, 0.5);
            (void)GetNodeId(*element);
            const VyXMLChConv name(element->getTagName());
            (void)name.GetWideText().size();
        } else if (node->getNodeType() == DOMNode::TEXT_NODE || node->getNodeType() == DOMNode::CDATA_SECTION_NODE) {
            // The cleaned wide text goes back through the converter, so text nodes exercise both
            // directions.
            const std::wstring text = StripInvalidXmlChars(node->getNodeValue());
            const VyXMLChConv back(text);
            (void)back.GetLength();
        }
        Walk(node->getFirstChild(), depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zel_fuzz::PrepareProcess();
    // The static's initialiser runs once per process, before the first parser is made; later
    // inputs reuse the initialised library.
    static const bool initialised = [] {
        XMLPlatformUtils::Initialize();
        return true;
    }();
    (void)initialised;
    XercesDOMParser parser;
    ConfigureSafeParsing(parser);
    parser.setDoNamespaces(true);
    parser.setValidationScheme(XercesDOMParser::Val_Never);
    // HandlerBase ignores warnings and plain errors but throws SAXParseException on a fatal one,
    // so badly formed input ends in the SAXException handler below.
    HandlerBase errors;
    parser.setErrorHandler(&errors);
    const MemBufInputSource input(data, size, "fuzz input");
    try {
        parser.parse(input);
    } catch (const XMLException&) {
        return 0;
    } catch (const DOMException&) {
        return 0;
    } catch (const SAXException&) {
        return 0;
    }
    // The parser keeps ownership of the document, so the nodes below are valid just as long as the
    // parser lives.
    DOMDocument* document = parser.getDocument();
    if (document == nullptr || document->getDocumentElement() == nullptr)
        return 0;
    Walk(document->getDocumentElement(), 0);
    KelContentNodeFilterByIndex filter;
    filter.AddIndex(1);
    filter.AddIndex(12);
    // The iterator holds a pointer to the filter, so the filter must outlive it; release comes
    // while both the filter and the document still exist.
    DOMNodeIterator* iterator =
        document->createNodeIterator(document->getDocumentElement(), DOMNodeFilter::SHOW_ELEMENT, &filter, true);
    int found = 0;
    // The cap of 1000 matches bounds the time spent on one input.
    while (iterator->nextNode() != nullptr && found < 1000)
        ++found;
    iterator->release();
    return 0;
}
