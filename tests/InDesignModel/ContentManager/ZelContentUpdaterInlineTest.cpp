// Inline graphics written by the content updater's walk: a new inline anchored at the cursor with a
// frame of the recorded size, a kept inline moved to the cursor, the set-up failing, the preview
// name every inline gets, and the listener told of each placed node.

#include "InDesignModel/ContentManager/ZelContentUpdater.h"

#include "ContentUpdaterFixture.h"
#include "ContentUpdaterTestSupport.h"
#include "commonZi/KelPageItem.h"
#include "host/journal/Faults.h"
#include "host/layout/IGeometry.h"
#include "host/layout/IHierarchy.h"
#include "host/text/IOwnedItemStrand.h"
#include "host/text/TextIDs.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zel_content_updater_inline_test
{

using content_updater_test_support::ParsedNode;

// A recorder is a local of its test, while the updater lives on until TearDown. The tests
// therefore remove it from the updater at their end, before it goes out of scope.
class NodeRecorder : public ZelBaseContentUpdater::Listener
{
public:
    void NodePlaced(const hs::UIDRef& frame, std::int32_t nodeId) override { placed.emplace_back(frame.GetUID(), nodeId); }
    // Frame and node id in the order of the calls, so a test can check the sequence as well as the
    // contents.
    std::vector<std::pair<hs::UID, std::int32_t>> placed;
};

class ZelContentUpdaterInlineTest : public ContentUpdaterFixture
{
protected:
    void TearDown() override
    {
        // The updater is reset while the base fixture is still set up.
        ResetUpdater();
        ContentUpdaterFixture::TearDown();
    }

    // This hides the fixture's own Text(), which is why the class and its tests write
    // ContentUpdaterFixture::Text() to reach the text builder. The result includes the story's
    // closing return, so expected strings end in \r.
    std::u16string Text(hs::UID story)
    {
        const hs::InterfacePtr<hs::ITextModel> model = ContentUpdaterFixture::Text().Model(story);
        return model->GetText(0, model->TotalLength()).GetUTF16();
    }

    // The inline object anchored at the position, kInvalidUID when none.
    hs::UID InlineAt(hs::UID story, hs::int32 position)
    {
        const hs::InterfacePtr<hs::ITextModel> model = ContentUpdaterFixture::Text().Model(story);
        const hs::InterfacePtr<hs::IOwnedItemStrand> strand(static_cast<hs::IOwnedItemStrand*>(
            model->QueryStrand(hs::kOwnedItemStrandBoss, hs::IID_IOWNEDITEMSTRAND)));
        // A missing strand gives the same answer as a position without an inline, so callers have
        // one value to test for.
        return strand ? strand->GetOwnedUID(position, hs::kInlineBoss) : hs::kInvalidUID;
    }

    // The frame an inline object holds.
    hs::UID FrameOf(hs::UID inlineItem)
    {
        // Takes the first child. An item without a hierarchy or without children gives
        // kInvalidUID.
        const hs::InterfacePtr<hs::IHierarchy> hierarchy(Ref(inlineItem), hs::IID_IHIERARCHY);
        return hierarchy && hierarchy->GetChildCount() > 0 ? hierarchy->GetChildUID(0) : hs::kInvalidUID;
    }

    // Writes the node at the start of the story; the walk's start and count come back.
    std::pair<hs::int32, hs::int32> Write(hs::UID story, const char* xml, hs::int32 start,
                                          std::set<hs::uint32>* inlineSet = nullptr)
    {
        const ParsedNode node(xml);
        const hs::InterfacePtr<hs::ITextModel> model = ContentUpdaterFixture::Text().Model(story);
        hs::int32 count = 0;
        // The walk changes start and count through references. start is this function's own copy,
        // so the changed value has to be returned for the caller to see it.
        EXPECT_TRUE(Updater().WriteNodeContent(node.Root(), model.get(), start, count, 0, inlineSet));
        return {start, count};
    }
};

TEST_F(ZelContentUpdaterInlineTest, ANewInlineIsAnchoredAtTheCursorWithAFrameOfTheRecordedSize)
{
    const hs::UID story = ContentUpdaterFixture::Text().AddStory("ab");
    NodeRecorder recorder;
    Updater().AddListener(&recorder);
    // The count is three: "x", the anchor and "y". The element has no INDDinlineUID, so a new
    // inline is made.
    const auto [start, count] =
        Write(story, "<T>x<GRAPHIC inlineid='1' nodeid='7' width='30.5' height='20' preview='prev_1_2.png'/>y</T>", 0);
    EXPECT_EQ(Text(story), u"x\uFFFCyab\r") << "one anchor character";
    EXPECT_EQ(start, 0);
    EXPECT_EQ(count, 3) << "the anchor counts";

    const hs::UID inlineItem = InlineAt(story, 1);
    ASSERT_NE(inlineItem, hs::kInvalidUID);
    const hs::UID frame = FrameOf(inlineItem);
    ASSERT_NE(frame, hs::kInvalidUID);
    const hs::InterfacePtr<hs::IGeometry> geometry(Ref(frame), hs::IID_IGEOMETRY);
    // The fractional width 30.5 must arrive unrounded.
    const hs::PMRect bounds = geometry->GetPathBoundingBox();
    EXPECT_DOUBLE_EQ(bounds.Width(), 30.5);
    EXPECT_DOUBLE_EQ(bounds.Height(), 20.0);
    const std::wstring preview = KelPageItem(Ref(frame)).GetPreviewName();
    EXPECT_TRUE(preview.starts_with(L"inl_") && preview.ends_with(L".png")) << "a fresh inline name, not prev_";
    // No preview context is set in this test, so the frame stays empty, and still the listener
    // gets the frame with the nodeid 7.
    EXPECT_EQ(recorder.placed, (std::vector<std::pair<hs::UID, std::int32_t>>{{frame, 7}}))
        << "told even with nothing placed";
    Updater().RemoveListener(&recorder);
}

TEST_F(ZelContentUpdaterInlineTest, AKeptInlineMovesToTheCursorOnceAndASecondReferenceMakesANewOne)
{
    const hs::UID story = ContentUpdaterFixture::Text().AddStory("ab");
    const hs::UID kept = ContentUpdaterFixture::Text().AddInline(story, 0, {0, 0, 10, 10});
    const hs::UID keptFrame = FrameOf(kept);
    // The set holds the inlines that may be reused. An inline is taken out when a reference claims
    // it, so a second reference with the same UID no longer finds it.
    std::set<hs::uint32> inlineSet{kept};
    const std::string uid = std::to_string(kept);
    const std::string graphic = "<GRAPHIC inlineid='1' nodeid='4' width='5' height='5' preview='inl_kept.png' "
                                "INDDinlineUID='" + uid + "'/>";
    NodeRecorder recorder;
    Updater().AddListener(&recorder);

    // The story begins as anchor, "a", "b", and writing starts at 1, behind the anchor. After "x"
    // the anchor is taken from 0 and put behind the "x". The text before the start is now one
    // character shorter, so start drops from 1 to 0.
    const auto [start, count] = Write(story, ("<T>x" + graphic + "y" + graphic + "</T>").c_str(), 1, &inlineSet);
    EXPECT_EQ(Text(story), u"x\uFFFCy\uFFFCab\r");
    EXPECT_TRUE(inlineSet.empty()) << "the kept inline leaves the set";
    EXPECT_EQ(InlineAt(story, 1), kept) << "moved to the cursor";
    EXPECT_EQ(start, 0) << "the anchor before the start moved out of it";
    // "x", the moved anchor, "y" and the new anchor: an inline moved by the walk counts like a new
    // one.
    EXPECT_EQ(count, 4);
    const hs::UID second = InlineAt(story, 3);
    ASSERT_NE(second, hs::kInvalidUID);
    EXPECT_NE(second, kept) << "the second reference makes a new inline";
    EXPECT_EQ(KelPageItem(Ref(keptFrame)).GetPreviewName(), L"inl_kept.png") << "an inl_ name is kept";
    ASSERT_EQ(recorder.placed.size(), 2U);
    // The calls follow the order of the node: the kept frame first, then the frame of the new
    // inline.
    EXPECT_EQ(recorder.placed[0].first, keptFrame);
    EXPECT_EQ(recorder.placed[1].first, FrameOf(second));
    Updater().RemoveListener(&recorder);
}

// A kept inline whose anchor lies after the cursor (the old text of the story follows what is
// written) lands at the cursor too, between the texts around it.
TEST_F(ZelContentUpdaterInlineTest, AKeptInlineAfterTheCursorLandsAtTheCursor)
{
    const hs::UID story = ContentUpdaterFixture::Text().AddStory("abcd");
    // The story becomes "abc", anchor, "d", with the anchor behind the cursor.
    const hs::UID kept = ContentUpdaterFixture::Text().AddInline(story, 3, {0, 0, 10, 10});
    std::set<hs::uint32> inlineSet{kept};
    const std::string xml = "<T>x<GRAPHIC inlineid='1' nodeid='4' width='5' height='5' preview='inl_kept.png' "
                            "INDDinlineUID='" + std::to_string(kept) + "'/>y</T>";

    // Writing "x" at 1 gives "axbc", anchor, "d". The anchor then moves from 4 to the cursor at 2,
    // and "y" follows it. What was taken out lay after the start, so start stays 1.
    const auto [start, count] = Write(story, xml.c_str(), 1, &inlineSet);
    EXPECT_EQ(Text(story), u"ax\uFFFCybcd\r");
    EXPECT_EQ(InlineAt(story, 2), kept);
    EXPECT_TRUE(inlineSet.empty());
    EXPECT_EQ(start, 1) << "an anchor after the start leaves the start where it is";
    EXPECT_EQ(count, 3);
}

TEST_F(ZelContentUpdaterInlineTest, AFailedSetUpLeavesTheAnchorCharacterAndCountsNothing)
{
    const hs::UID story = ContentUpdaterFixture::Text().AddStory("ab");
    // The fault hits the set-up command, which runs after the anchor character is in the text.
    // That is how the test reaches the state with an anchor but no finished inline.
    Host()->GetFaults().FailCommandClass(hs::kInlineSetupCmdBoss);
    NodeRecorder recorder;
    Updater().AddListener(&recorder);
    const ParsedNode node("<GRAPHIC inlineid='1' width='5' height='5'/>");
    const hs::InterfacePtr<hs::ITextModel> model = ContentUpdaterFixture::Text().Model(story);
    // The position is 1 and the node id 9. A result of 0 means no character counted, even though
    // the anchor remains in the story, so a caller cannot take 0 as proof that the text is
    // unchanged.
    EXPECT_EQ(Updater().ProcessInlineItem(node.Root(), model.get(), L"", 5, 5, 1, 9, hs::kInvalidUID, 0, false, L""),
              0);
    EXPECT_EQ(Text(story), u"a\uFFFCb\r") << "the anchor stays";
    EXPECT_TRUE(recorder.placed.empty()) << "nothing more is done";

    // This inline is set up already, and its anchor stands at 0, the position passed below.
    const hs::UID kept = ContentUpdaterFixture::Text().AddInline(story, 0, {0, 0, 10, 10});
    const hs::UID frame = FrameOf(kept);
    ASSERT_NE(frame, hs::kInvalidUID);
    // Passing a valid UID takes the path for a kept inline. The result is 0 here as well, but the
    // listener is told, which sets this case apart from the failure above.
    EXPECT_EQ(Updater().ProcessInlineItem(node.Root(), model.get(), L"", 5, 5, 0, 9, kept, 0, false, L""), 0)
        << "a kept inline adds no character";
    EXPECT_EQ(recorder.placed, (std::vector<std::pair<hs::UID, std::int32_t>>{{frame, 9}}));
    Updater().RemoveListener(&recorder);
}

} // namespace zel_content_updater_inline_test
