// Finding the last element by node id in a content of 20,000 elements: the node filter with a DOM
// node iterator (how a content looks nodes up) against a hand-written recursive walk comparing
// "nodeid" text.
#include "commonclient/Content/KelContentNodeFilterByIndex.h"

#include <benchmark/benchmark.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMDocumentTraversal.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/dom/DOMNodeIterator.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>

#include <string>

using namespace XERCES_CPP_NAMESPACE;

namespace {

// This is both the element count and the id looked up, so each lookup passes all 20,000 elements
// before it ends.
constexpr int kElements = 20000;
constexpr int kPerParagraph = 10;

// A document element holding paragraphs of kPerParagraph runs each, every element numbered in
// document order from 1; the last run has the id kElements.
DOMDocument* BuildContent()
{
    DOMImplementation* implementation = DOMImplementationRegistry::getDOMImplementation(u"LS");
    DOMDocument* document = implementation->createDocument(nullptr, u"CONTENT", nullptr);
    DOMElement* root = document->getDocumentElement();
    int id = 1;
    root->setAttribute(u"nodeid", u"1");
    DOMElement* paragraph = nullptr;
    while (id < kElements) {
        ++id;
        // A paragraph starts at the first id and then at every multiple of 11: P 2 takes runs 3 to
        // 10, P 11 takes runs 12 to 21, and P 19998 closes the content with runs 19999 and 20000.
        // With a kElements divisible by 11 the last element would be a paragraph.
        const bool newParagraph = paragraph == nullptr || (id % (kPerParagraph + 1)) == 0;
        DOMElement* element = document->createElement(newParagraph ? u"P" : u"RUN");
        const std::string digits = std::to_string(id);
        // Copying char by char is enough, because digits have the same values in ASCII and UTF-16.
        const std::u16string text(digits.begin(), digits.end());
        element->setAttribute(u"nodeid", text.c_str());
        (newParagraph ? root : paragraph)->appendChild(element);
        if (newParagraph)
            paragraph = element;
    }
    // The caller owns the document and releases it; its elements go with it.
    return document;
}

const DOMNode* FindWithFilter(DOMDocument& document, int id)
{
    // The iterator refers to this filter by address, so the filter has to outlive it.
    KelContentNodeFilterByIndex filter;
    filter.AddIndex(id);
    DOMNodeIterator* iterator =
        document.createNodeIterator(document.getDocumentElement(), DOMNodeFilter::SHOW_ELEMENT, &filter, true);
    // The first node the filter accepts in document order, the root included, or null when none is
    // accepted.
    const DOMNode* found = iterator->nextNode();
    // The node found belongs to the document and stays valid after the iterator is released.
    iterator->release();
    return found;
}

// Tests an element before its children, so the first match in document order wins, as with the
// iterator. The recursion is as deep as the tree, three levels here.
const DOMElement* FindByWalk(const DOMElement& element, const XMLCh* idText)
{
    if (XMLString::equals(element.getAttribute(u"nodeid"), idText))
        return &element;
    for (const DOMElement* child = element.getFirstElementChild(); child != nullptr;
         child = child->getNextElementSibling()) {
        if (const DOMElement* found = FindByWalk(*child, idText))
            return found;
    }
    return nullptr;
}

// The library must be initialised before the document is built, and the document released before
// the library is terminated.
struct Content {
    Content()
    {
        XMLPlatformUtils::Initialize();
        document = BuildContent();
    }
    ~Content()
    {
        document->release();
        XMLPlatformUtils::Terminate();
    }
    DOMDocument* document = nullptr;
};

Content& SharedContent()
{
    static Content content;
    return content;
}

void BM_FilterAndNodeIterator(benchmark::State& state)
{
    DOMDocument& document = *SharedContent().document;
    for (auto _ : state) {
        // Setting up the filter and the iterator is part of the time measured for each lookup.
        const DOMNode* found = FindWithFilter(document, kElements);
        if (found == nullptr)
            state.SkipWithError("last element not found");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FilterAndNodeIterator)->Unit(benchmark::kMicrosecond);

void BM_RecursiveWalk(benchmark::State& state)
{
    DOMDocument& document = *SharedContent().document;
    const std::string digits = std::to_string(kElements);
    // Converted once outside the loop, so the walk is timed without it.
    const std::u16string idText(digits.begin(), digits.end());
    for (auto _ : state) {
        const DOMElement* found = FindByWalk(*document.getDocumentElement(), idText.c_str());
        if (found == nullptr)
            state.SkipWithError("last element not found");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_RecursiveWalk)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
