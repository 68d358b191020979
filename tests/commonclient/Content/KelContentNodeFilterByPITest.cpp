// The instruction filter: only instructions of its target pass.

#include "commonclient/Content/KelContentNodeFilterByPI.h"

#include "commonclient/Content/ContentTestDocument.h"

#include <gtest/gtest.h>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNodeIterator.hpp>

#include "common/XercesTestEnvironment.h"

namespace {

using xercesc::DOMNodeFilter;

TEST(KelContentNodeFilterByPITest, AcceptsOnlyInstructionsOfItsTarget)
{
    EnsureXercesInitialised();
    const ContentTestDocument content("<ROOT nodeid=\"1\">text<?ZelINSPOINT a?><P nodeid=\"2\"/><?other b?>"
                                      "<!--note--></ROOT>");
    const KelContentNodeFilterByPI filter(u"ZelINSPOINT");
    // The pointers below follow the children of ROOT in source order. The XML must stay free of
    // white space between them, because an extra text node would shift each later pointer by one.
    xercesc::DOMNode* root = &content.Root();
    xercesc::DOMNode* text = root->getFirstChild();
    xercesc::DOMNode* wanted = text->getNextSibling();
    xercesc::DOMNode* element = wanted->getNextSibling();
    xercesc::DOMNode* other = element->getNextSibling();
    xercesc::DOMNode* comment = other->getNextSibling();
    EXPECT_EQ(filter.acceptNode(root), DOMNodeFilter::FILTER_REJECT);
    EXPECT_EQ(filter.acceptNode(text), DOMNodeFilter::FILTER_REJECT);
    EXPECT_EQ(filter.acceptNode(wanted), DOMNodeFilter::FILTER_ACCEPT);
    EXPECT_EQ(filter.acceptNode(element), DOMNodeFilter::FILTER_REJECT);
    EXPECT_EQ(filter.acceptNode(other), DOMNodeFilter::FILTER_REJECT);
    EXPECT_EQ(filter.acceptNode(comment), DOMNodeFilter::FILTER_REJECT);
    // Null has to be answered before the node type is looked at.
    EXPECT_EQ(filter.acceptNode(nullptr), DOMNodeFilter::FILTER_REJECT);
}

TEST(KelContentNodeFilterByPITest, ANullOrEmptyTargetAcceptsNoXmlInstruction)
{
    EnsureXercesInitialised();
    const ContentTestDocument content("<ROOT><?ZelINSPOINT?></ROOT>");
    xercesc::DOMNode* instruction = content.Root().getFirstChild();
    EXPECT_EQ(KelContentNodeFilterByPI(nullptr).acceptNode(instruction), DOMNodeFilter::FILTER_REJECT);
    // XML requires every instruction to have a target name, so an empty filter target has nothing
    // it could equal.
    EXPECT_EQ(KelContentNodeFilterByPI(u"").acceptNode(instruction), DOMNodeFilter::FILTER_REJECT);
}

TEST(KelContentNodeFilterByPITest, AWalkWithTheFilterFindsTheInsertionPoints)
{
    EnsureXercesInitialised();
    const ContentTestDocument content("<ROOT><P><?ZelINSPOINT 1?></P><?x?><Q><?ZelINSPOINT 2?></Q></ROOT>");
    KelContentNodeFilterByPI filter(u"ZelINSPOINT");
    // The mask hides P and Q from the result, but the iterator still descends into them, which is
    // how the nested instructions are reached. The iterator keeps a pointer to the filter, so it
    // is released while the filter is still alive.
    xercesc::DOMNodeIterator* iterator = content.Document().createNodeIterator(
        &content.Root(), DOMNodeFilter::SHOW_PROCESSING_INSTRUCTION, &filter, true);
    int found = 0;
    while (iterator->nextNode() != nullptr)
        ++found;
    iterator->release();
    // The instructions inside P and Q count; the one between them has target x and is rejected.
    EXPECT_EQ(found, 2);
}

} // namespace
