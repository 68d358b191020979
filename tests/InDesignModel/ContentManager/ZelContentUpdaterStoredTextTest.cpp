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

}  // namespace zel_content_updater_stored_text_test
