// The model's content updater keeps the cached content of manual and external nodes in step: the
// content comes from the simulated content server.

#include "InDesignModel/ContentManager/ZelContentUpdater.h"

#include "ContentManagerTestSupport.h"
#include "common/VyXMLChConv.h"
#include "ContentUpdaterTestSupport.h"

#include <xercesc/dom/DOMElement.hpp>

namespace zel_content_updater_stored_text_test
{

using namespace content_manager_test;
using content_updater_test_support::ParsedNode;

class StoredTextTest : public ContentManagerTest
{
protected:
    // The text of the cached element with the node id; "<none>" without one.
    std::wstring CachedText(int nodeId)
    {
        KelXMLContent* content = manager_->GetContent(6, 10, true, false);
        EXPECT_NE(content, nullptr);
        if (content == nullptr)
            return L"<none>";
        const XERCES_CPP_NAMESPACE::DOMElement* element = content->FindNodeById(nodeId);
        std::wstring text = element != nullptr ? VyXMLChConv(element->getTextContent()).GetWideText() : L"<none>";
        content->Release();
        return text;
    }
};

TEST_F(StoredTextTest, EveryTextChildIsWrittenSoTheLastOneStays)
{
    answer_.content = R"(<ROOT nodeid="1" lastid="3"><P nodeid="2">old</P><P nodeid="3">other</P></ROOT>)";
    ZelContentUpdater updater(nullptr);
    const ParsedNode node("<P>first<?CBOLD on?><E>inside</E>second</P>");
    ASSERT_NE(node.Root(), nullptr);

    updater.UpdateManualNode(node.Root(), 2, 6, 10);
    EXPECT_EQ(CachedText(2), L"second");
    EXPECT_EQ(CachedText(3), L"other");

    updater.UpdateManualNode(node.Root(), 9, 6, 10);
    EXPECT_EQ(CachedText(9), L"<none>") << "no element with that id: nothing changes";
    EXPECT_EQ(CachedText(2), L"second");
    EXPECT_EQ(Requests(kGetSchemaAndContent), 1) << "the cached content, asked once";
}

// Two manual nodes may share a node id: each keeps its own text, whether the node comes from
// another document (the text goes to the cached element at its place among those of its id) or
// is the cached element itself (as in a merge, whose content becomes the cached one).
TEST_F(StoredTextTest, ManualNodesSharingAnIdKeepTheirOwnTexts)
{
    answer_.content = R"(<ROOT nodeid="1" lastid="8"><P nodeid="8">first</P><Q nodeid="8">second</Q></ROOT>)";
    ZelContentUpdater updater(nullptr);
    const ParsedNode other(R"(<ROOT><P nodeid="8">uno</P><Q nodeid="8">dos</Q><R nodeid="8">tres</R></ROOT>)");
    ASSERT_NE(other.Root(), nullptr);
    const auto nthChild = [](const XERCES_CPP_NAMESPACE::DOMElement* root, int n) {
        const XERCES_CPP_NAMESPACE::DOMElement* child = root->getFirstElementChild();
        while (n-- > 0)
            child = child->getNextElementSibling();
        return child;
    };
    const auto cachedTexts = [this] {
        KelXMLContent* content = manager_->GetContent(6, 10, true, false);
        std::wstring texts;
        for (const auto* child = content->GetDocument()->getDocumentElement()->getFirstElementChild();
             child != nullptr; child = child->getNextElementSibling())
            texts += VyXMLChConv(child->getTextContent()).GetWideText() + L"|";
        content->Release();
        return texts;
    };

    updater.UpdateManualNode(nthChild(other.Root(), 1), 8, 6, 10);
    EXPECT_EQ(cachedTexts(), L"first|dos|");
    updater.UpdateManualNode(nthChild(other.Root(), 2), 8, 6, 10);
    EXPECT_EQ(cachedTexts(), L"first|dos|") << "no third element of the id in the cache: nothing changes";

    KelXMLContent* content = manager_->GetContent(6, 10, true, false);
    const XERCES_CPP_NAMESPACE::DOMElement* cachedFirst = content->GetDocument()->getDocumentElement()->getFirstElementChild();
    const XERCES_CPP_NAMESPACE::DOMElement* cachedSecond = cachedFirst->getNextElementSibling();
    updater.UpdateManualNode(cachedFirst, 8, 6, 10);
    updater.UpdateManualNode(cachedSecond, 8, 6, 10);
    content->Release();
    EXPECT_EQ(cachedTexts(), L"first|dos|");
}

}  // namespace zel_content_updater_stored_text_test
