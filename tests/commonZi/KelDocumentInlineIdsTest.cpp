// Marking in the content of an EI anchored in another EI's story where it sits ("inlineUID").

#include "commonZi/KelDocument.h"

#include "FakeModelUtils.h"
#include "KelTestBlobs.h"
#include "common/XercesTestEnvironment.h"
#include "common/VyXMLChConv.h"
#include "commonclient/Content/KelXMLContent.h"
#include "host/objects/InterfacePtr.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "testing/model/FakeZelContentManager.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNodeList.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace kel_document_inline_ids_test
{

// A text frame of EI 10 whose story holds anchored frames; the content manager answers one content
// whose CONTENT element carries a stale "inlineUID". Document id 7; EIs 10 and 20 checked out.
class KelDocumentInlineIdsTest : public ::testing::Test
{
protected:
    KelDocumentInlineIdsTest() : text_(builder_)
    {
        // Xerces has to be running before SetDocumentFromBuffer below parses the content, and the
        // fakes are installed before the first KelDocument call.
        EnsureXercesInitialised();
        InstallTestBlobs();
        InstallWorkspaceFake<FakeModelUtils>();
        contents_ = InstallWorkspaceFake<FakeZelContentManager>();
        document_ = KelDocument(builder_.GetDocument());
        document_.SetDocumentId(7);
        // The last two flags are the content and layout check-out. Both start set for EIs 10 and
        // 20, so a test that needs EI 20 not checked out has to clear the flag itself.
        document_.SetEiInfo(10, 0, 0, true, true);
        document_.SetEiInfo(20, 0, 0, true, true);
        story_ = text_.AddStory("abcdef");
        KelPageItem container(Ref(text_.AddTextFrame(builder_.GetSpreads().front(), {10, 10, 200, 200}, story_)));
        container.SetEiId(10);
        container.SetEiType(3);

        // The stale value 7_1 makes the outcomes distinguishable: still 7_1 means the content was
        // not touched, "(none)" means the attribute was removed, and any other anchor after "7_"
        // means it was rewritten.
        const std::string xml = "<ROOT nodeid=\"1\" lastid=\"2\"><CONTENT nodeid=\"2\" inlineUID=\"7_1\"/></ROOT>";
        // The ids 6 and 20 are the ones the first test expects as the leading arguments of the
        // GetContent request.
        content_ = new KelXMLContent(6, 20, 0);
        content_->SetDocumentFromBuffer(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size());
        // One reference for each answer the code releases, one kept by the test.
        for (int i = 0; i < 4; ++i)
            content_->AddRef();
        contents_->getContentAnswer = content_;
    }
    ~KelDocumentInlineIdsTest() override
    {
        // The count is read once, before the loop, so the object is not asked again after the
        // Release that may delete it. It also covers tests in which the code takes fewer
        // references than were added above.
        for (int n = content_->GetRefCount(); n > 0; --n)
            content_->Release();
    }

    hs::UIDRef Ref(hs::UID uid) const { return hs::UIDRef(builder_.GetDataBase(), uid); }
    // An anchored frame at the text index with the EI values; its anchor UID.
    hs::UID Anchored(hs::int32 index, int eiId, int eiType)
    {
        const hs::UID anchor = text_.AddInline(story_, index, {0, 0, 10, 10});
        // The EI values go on the frame, which is the first child of the anchor. The anchor's own
        // UID is what is returned, because that is the number the attribute has to carry.
        KelPageItem frame(ZiPageItem(Ref(anchor)).GetFirstChildRef());
        frame.SetEiId(eiId);
        frame.SetEiType(eiType);
        return anchor;
    }
    std::wstring InlineUid() const
    {
        const XERCES_CPP_NAMESPACE::DOMNodeList* nodes = content_->GetDocument()->getElementsByTagName(u"CONTENT");
        const auto* element = static_cast<const XERCES_CPP_NAMESPACE::DOMElement*>(nodes->item(0));
        // getAttribute gives an empty string for a missing attribute as well, so hasAttribute is
        // asked first to keep "removed" apart from "present but empty".
        return element->hasAttribute(u"inlineUID") ? VyXMLChConv(element->getAttribute(u"inlineUID")).GetWideText()
                                                   : L"(none)";
    }
    long ContentRequests() const
    {
        const auto& calls = contents_->Calls();
        // Other calls recorded by the fake are not counted, so the number stands for content
        // fetches alone.
        return std::count_if(calls.begin(), calls.end(), [](const RecordedCall& call) { return call.name == "GetContent"; });
    }

    // Members are built in this order and destroyed in reverse: the host exists before the builder
    // and outlives it, and text_ needs builder_ already constructed.
    hs::TestHost host_;
    hs::DocBuilder builder_;
    hs::TextBuilder text_;
    FakeZelContentManager* contents_ = nullptr;
    KelDocument document_;
    hs::UID story_ = hs::kInvalidUID;
    KelXMLContent* content_ = nullptr;
};

TEST_F(KelDocumentInlineIdsTest, ForeignEiGetsDocumentAndAnchorAndIsModified)
{
    // The anchor UID is only known at run time, so the expected attribute is put together from it:
    // document id 7, an underscore, then the anchor.
    const hs::UID anchor = Anchored(2, 20, 3);
    document_.UpdateInlineIds();
    EXPECT_EQ(InlineUid(), L"7_" + std::to_wstring(anchor));
    EXPECT_TRUE(content_->IsModified());
    ASSERT_EQ(ContentRequests(), 1);
    // front() also requires GetContent to be the first call the content manager records.
    EXPECT_EQ(contents_->Calls().front().arguments, (std::vector<std::string>{"6", "20", "true", "false"}));
}

TEST_F(KelDocumentInlineIdsTest, StaleAttributeRemovedWithoutModified)
{
    Anchored(2, 20, 1); // a frame of its page's EI carries no foreign EI
    document_.UpdateInlineIds();
    EXPECT_EQ(InlineUid(), L"(none)");
    // Removing a leftover attribute must not count as an edit of the content, unlike writing a new
    // one in the test above.
    EXPECT_FALSE(content_->IsModified());
}

TEST_F(KelDocumentInlineIdsTest, SecondFrameOfAHandledEiIsSkipped)
{
    // Both frames carry EI 20, so the attribute can name only one anchor. The expected value is
    // the one at text index 1, not the one at index 4, and a single request shows that the content
    // was not fetched again.
    const hs::UID first = Anchored(1, 20, 3);
    Anchored(4, 20, 3);
    document_.UpdateInlineIds();
    EXPECT_EQ(InlineUid(), L"7_" + std::to_wstring(first));
    EXPECT_EQ(ContentRequests(), 1);
}

TEST_F(KelDocumentInlineIdsTest, FrameOfAnEiNotCheckedOutIsLeftAlone)
{
    // This withdraws the check-out the constructor gave EI 20. The frame still has type 3, so the
    // check-out state alone decides that no content is requested and 7_1 stays.
    document_.SetEiContentCheckout(20, false, false);
    Anchored(2, 20, 3);
    document_.UpdateInlineIds();
    EXPECT_EQ(ContentRequests(), 0);
    EXPECT_EQ(InlineUid(), L"7_1");
}

} // namespace kel_document_inline_ids_test
