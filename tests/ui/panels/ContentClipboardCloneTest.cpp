/*
 * Checks CloneContentElement, which copies an element of a content document under new node ids.
 * The fixture parses a small document whose root carries the last id given out, 20. The tests turn
 * source and clones into a compact text with DescribeClone and compare that, then read the root's
 * lastid to see how many ids were taken. A refused clone returns null and takes no id.
 */
#include "ui/panels/ContentClipboardClone.h"

#include "commonclient/Content/KelXMLContent.h"
#include "common/XercesTestEnvironment.h"

#include <gtest/gtest.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <cstdint>
#include <string>

namespace
{
using XERCES_CPP_NAMESPACE::DOMElement;

// Narrows each UTF-16 unit to a char, which keeps ASCII intact and is enough for this fixture. A
// null pointer gives an empty string.
std::string CloneTestText(const XMLCh* text)
{
    std::string narrow;
    for (const XMLCh* unit = text; unit != nullptr && *unit != 0; ++unit)
        narrow.push_back(static_cast<char>(*unit));
    return narrow;
}

// "name[nodeid,other attributes by name](children)" with the element's own text after a '|'.
std::string DescribeClone(const DOMElement& element)
{
    std::string text = CloneTestText(element.getTagName()) + "[" + CloneTestText(element.getAttribute(u"nodeid"));
    // The fixed name order makes the description independent of the order in the source XML.
    for (const char16_t* name : {u"class", u"lang", u"nodeType"})
        if (element.hasAttribute(name))
            text += "," + CloneTestText(name) + "=" + CloneTestText(element.getAttribute(name));
    text += "](";
    for (const DOMElement* child = element.getFirstElementChild(); child != nullptr;
         child = child->getNextElementSibling())
        text += DescribeClone(*child);
    text += ")";
    // getTextContent also gathers the text of descendants, so a description without '|' means that
    // the subtree has no text at any depth.
    const std::string own = CloneTestText(element.getTextContent());
    return own.empty() ? text : text + "|" + own;
}

class ContentClipboardCloneTest : public ::testing::Test
{
protected:
    ContentClipboardCloneTest()
    {
        EnsureXercesInitialised();
        // Given up with Release() in the destructor, not with delete. The 20 matches the lastid in
        // the XML below.
        content_ = new KelXMLContent(6, 20, 0);
        const std::string xml =
            "<CONTENT nodeid=\"1\" lastid=\"20\"><SECTION nodeid=\"5\" nodeType=\"manual\" class=\"a\">Intro"
            "<P nodeid=\"6\">Para text</P><NOTE>no id<P nodeid=\"8\"/></NOTE><P nodeid=\"7\" lang=\"es\">x</P>"
            "</SECTION><P>plain</P></CONTENT>";
        content_->SetDocumentFromBuffer(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size());
    }
    ~ContentClipboardCloneTest() override { content_->Release(); }

    // Dereferences the document unchecked, so the fixture's XML must have been parsed.
    DOMElement& Root() { return *content_->GetDocument()->getDocumentElement(); }

    KelXMLContent* content_ = nullptr;
};
} // namespace

TEST_F(ContentClipboardCloneTest, EachCloneGetsFreshIdsAttributesAndNoText)
{
    ASSERT_NE(content_->GetDocument(), nullptr);
    DOMElement& section = *Root().getFirstElementChild();
    const std::string before = DescribeClone(section);

    DOMElement* first = CloneContentElement(*content_, section);
    ASSERT_NE(first, nullptr);
    // The test itself adds the clone to the tree; the second clone is still made from the original
    // section.
    Root().appendChild(first);
    DOMElement* second = CloneContentElement(*content_, section);
    ASSERT_NE(second, nullptr);
    Root().appendChild(second);

    // Ids follow document order: SECTION 5 becomes 21, P 6 becomes 22 and P 7 becomes 23. NOTE has
    // no nodeid, so it is left out together with the P 8 inside it.
    EXPECT_EQ(DescribeClone(*first), "SECTION[21,class=a,nodeType=manual](P[22]()P[23,lang=es]())");
    EXPECT_EQ(DescribeClone(*second), "SECTION[24,class=a,nodeType=manual](P[25]()P[26,lang=es]())");
    // Two clones of three elements each take six ids, 20 + 6 = 26, and the root attribute and the
    // content object agree.
    EXPECT_EQ(CloneTestText(Root().getAttribute(u"lastid")), "26");
    EXPECT_EQ(content_->GetLastId(), 26);
    EXPECT_EQ(DescribeClone(section), before) << "the source is left as it was";
}

TEST_F(ContentClipboardCloneTest, AnElementWithoutNodeIdIsNotCloned)
{
    DOMElement& plain = *Root().getLastElementChild();
    EXPECT_EQ(CloneContentElement(*content_, plain), nullptr);
    EXPECT_EQ(CloneTestText(Root().getAttribute(u"lastid")), "20") << "no id taken";

    KelXMLContent empty(6, 21, 0);
    // This section does have a nodeid, so the null comes from the target having no document.
    EXPECT_EQ(CloneContentElement(empty, *Root().getFirstElementChild()), nullptr) << "no document";
}
