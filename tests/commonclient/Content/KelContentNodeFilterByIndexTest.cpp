/*
 * Exercises the filter that picks elements by their nodeid, first by calling it directly and then
 * through a DOM iterator. Ids are added to the filter before it is used, and each node handed to
 * it is accepted, skipped or rejected. The direct test covers every element of a small document
 * plus two nodes that are not elements. The iterator test goes through the lookup helper, which
 * returns the first accepted node or null.
 */
#include "commonclient/Content/KelContentNodeFilterByIndex.h"

#include "ContentTestDocument.h"
#include "common/XercesTestEnvironment.h"

#include <gtest/gtest.h>

#include <xercesc/dom/DOMDocumentTraversal.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNodeIterator.hpp>
#include <xercesc/dom/DOMText.hpp>

using namespace XERCES_CPP_NAMESPACE;

namespace {

// The first element below and including the root whose id the filter accepts, as a content looks
// nodes up; the iterator is released before the filter goes.
const DOMNode* FindFirst(DOMDocument& document, const KelContentNodeFilterByIndex& filter)
{
    // createNodeIterator takes a non-const filter pointer, hence the cast. SHOW_ELEMENT keeps text
    // nodes away from the filter during the walk.
    DOMNodeIterator* iterator = document.createNodeIterator(
        document.getDocumentElement(), DOMNodeFilter::SHOW_ELEMENT,
        const_cast<KelContentNodeFilterByIndex*>(&filter), true);
    const DOMNode* found = iterator->nextNode();
    iterator->release();
    return found;
}

class KelContentNodeFilterByIndexTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureXercesInitialised(); }
};

} // namespace

TEST_F(KelContentNodeFilterByIndexTest, AcceptsSkipsAndRejects)
{
    const ContentTestDocument content("<r>text<e nodeid=\"3\"/><e nodeid=\" 7 \"/><e nodeid=\"7a\"/>"
                                      "<e nodeid=\"\"/><e nodeid=\"0\"/><e/><e nodeid=\"4\"/></r>");
    KelContentNodeFilterByIndex filter;
    filter.AddIndex(3);
    filter.AddIndex(7);
    filter.AddIndex(0);
    EXPECT_EQ(filter.getWhatToShow(), 0xFFFFu);

    const DOMNode* text = content.Root().getFirstChild();
    ASSERT_EQ(text->getNodeType(), DOMNode::TEXT_NODE);
    EXPECT_EQ(filter.acceptNode(text), DOMNodeFilter::FILTER_REJECT);
    EXPECT_EQ(filter.acceptNode(&content.Document()), DOMNodeFilter::FILTER_REJECT);

    // Ids 3 and 7 match, the latter despite its spaces. Although 0 was added, the elements with
    // "7a", "", "0" and no nodeid are skipped, so 0 never counts as a match. Id 4 was not added.
    const DOMNodeFilter::FilterAction expected[] = {
        DOMNodeFilter::FILTER_ACCEPT, DOMNodeFilter::FILTER_ACCEPT, DOMNodeFilter::FILTER_SKIP,
        DOMNodeFilter::FILTER_SKIP,   DOMNodeFilter::FILTER_SKIP,   DOMNodeFilter::FILTER_SKIP,
        DOMNodeFilter::FILTER_SKIP,
    };
    int index = 0;
    for (const DOMElement* element = content.Root().getFirstElementChild(); element != nullptr;
         element = element->getNextElementSibling(), ++index) {
        ASSERT_LT(index, static_cast<int>(std::size(expected)));
        EXPECT_EQ(filter.acceptNode(element), expected[index]) << "element " << index;
    }
    EXPECT_EQ(index, static_cast<int>(std::size(expected)));
}

TEST_F(KelContentNodeFilterByIndexTest, IteratorFindsTheDocumentElementAndNodesInDocumentOrder)
{
    const ContentTestDocument content("<r nodeid=\"5\"><a nodeid=\"6\"><b nodeid=\"9\"/></a><c nodeid=\"9\"/></r>");
    KelContentNodeFilterByIndex rootFilter;
    rootFilter.AddIndex(5);
    EXPECT_EQ(FindFirst(content.Document(), rootFilter), &content.Root());

    KelContentNodeFilterByIndex deepFilter;
    deepFilter.AddIndex(9);
    // Both b and c carry id 9. Document order visits a, then its child b, and only then c, so the
    // nested element wins.
    const DOMNode* found = FindFirst(content.Document(), deepFilter);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::u16string(found->getNodeName()), u"b");

    KelContentNodeFilterByIndex missingFilter;
    missingFilter.AddIndex(42);
    EXPECT_EQ(FindFirst(content.Document(), missingFilter), nullptr);
}
