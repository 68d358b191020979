// The tag verification on a stand-in document with tagged frames and runs and a fixture content
// manager: what passes, what is asked, what stops the check, and the tag map it leaves.

#include "ui/panels/VerifyDocumentTags.h"

#include "ContentViewFixture.h"
#include "FakeModelUtils.h"
#include "FixtureContentManager.h"
#include "WorkspaceFake.h"
#include "common/XercesTestEnvironment.h"
#include "host/text/RangeData.h" // before the tagged-story fixture, which needs it
#include "commonZi/ContentManager/TaggedStoryTest.h"
#include "commonZi/ContentManager/ZelDocContentUpdater.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/selection/ActiveSelections.h"
#include "host/selection/SelectionState.h"
#include "host/tools/ITool.h"
#include "host/tools/IToolBoxUtils.h"
#include "host/tracking/TrackingIDs.h"
#include "testing/ui/ScriptedModalService.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace verify_document_tags_test
{

using tagged_runs_fake::TaggedRun;

// Frames may name the content by either id: kExtraEiId goes to the document in SetUp, and a frame
// tagged with it is checked against the same nodes as one tagged with kEi.
constexpr hs::int32 kEi = tagged_runs_fake::kTaggedStoryEi;
constexpr hs::int32 kExtraEiId = 500;

// EI 100: structure 1 > text 2, image 3, geometry 4, a node 5 without a type.
const char* const kVerifiedContent = "<C nodeid=\"1\" nodeType=\"structure\"><T nodeid=\"2\" nodeType=\"text\"/>"
                                     "<I nodeid=\"3\" nodeType=\"image\"/><G nodeid=\"4\" nodeType=\"geometry\"/>"
                                     "<X nodeid=\"5\"/></C>";

// Compared whole, line break included, after the "icon:" prefix that Verify adds; a question
// carries icon 1 and the closing box icon 3.
const std::string kFrameKind = "This node is not of type image or geometry\nDo you want to continue?";
const std::string kTextKind = "This node is not of type text\nDo you want to continue?";
const std::string kNoNodeType = "Unable to determine the element's node type. Check the schema definition.\nDo you want to continue?";
const std::string kFrameTag = "This box has an incorrect tag.\nDo you want to continue?";
const std::string kTextTag = "This text has incorrect tag.\nDo you want to continue?";
const std::string kFinalized = "Verification finalized";

class VerifyDocumentTagsTest : public tagged_runs_fake::TaggedStoryTest
{
protected:
    // The tests tag runs by position in this text: "aaaa" is 0 to 4 and "bbbb" is 6 to 10.
    VerifyDocumentTagsTest() : TaggedStoryTest("aaaa--bbbb--") {}

    void SetUp() override
    {
        EnsureXercesInitialised();
        manager_ = InstallWorkspaceFake<FixtureContentManager>();
        ASSERT_NE(manager_, nullptr);
        // Content is served for kind 6 and kEi alone, which is why a frame tagged with id 77 finds
        // none.
        manager_->Serve(6, kEi, kVerifiedContent, ReadContentViewData("content-view.xsd"), L"Article");
        ASSERT_NE(InstallWorkspaceFake<FakeModelUtils>(), nullptr);
        document_ = KelDocument(builder_.GetDocument());
        document_.SetEiInfo(kEi, kExtraEiId, 0, true, true);
    }

    // Adds a frame to the spread and writes the three tag values the check reads: kind, content id
    // and node index.
    hs::UID AddTaggedFrame(hs::int32 type, hs::int32 id, hs::int32 node)
    {
        // The count is read before the new frame is stored, so frames stack 50 apart at 40 high:
        // the third spans 100 to 140 and touches no other.
        const double top = 50.0 * static_cast<double>(frames_.size());
        const hs::UID frame = builder_.AddFrame(Spread(), {400, top, 450, top + 40});
        KelPageItem item(Ref(frame));
        item.SetTagObjectType(type);
        item.SetTagObjectId(id);
        item.SetTagIndex(node);
        frames_.push_back(frame);
        return frame;
    }

    /** Runs the check with the answers (1 Yes, 2 No); the questions and boxes shown, as
        "icon:message". */
    std::vector<std::string> Verify(const std::vector<int>& answers)
    {
        // Queued before the check starts, because its boxes are answered while it runs.
        for (int answer : answers)
            modal_.Answer(answer);
        VerifyDocumentTags(updater_);
        std::vector<std::string> shown;
        for (const ScriptedRequest& request : modal_.Requests()) {
            EXPECT_EQ(request.title, "Zel");
            shown.push_back(std::to_string(request.iconKind) + ":" + request.message.toStdString());
        }
        return shown;
    }

    hs::SelectionState Selection() const { return hs::selection::GetState(builder_.GetDataBase()); }

    FixtureContentManager* manager_ = nullptr;
    KelDocument document_;
    ScriptedModalService modal_;
    std::vector<hs::UID> frames_;
    // Built from the base fixture's builder, which exists before this member; it outlives the
    // check, so a test can read the tag map afterwards.
    ZelDocContentUpdater updater_{builder_.GetDocument()};
};

TEST_F(VerifyDocumentTagsTest, FramesThenRunsEachFaultyTagAskedInOrderAndEveryTagMapped)
{
    // Seven frames and two runs cover each outcome once or twice; the trailing notes give the
    // expected result, and the questions below must come in this order.
    AddTaggedFrame(6, kEi, 4);          // geometry: passes
    AddTaggedFrame(6, kEi, 2);          // text on a frame
    AddTaggedFrame(6, kEi, 0);          // index 0: skipped
    AddTaggedFrame(6, kExtraEiId, 3);   // image, named by the extra id: passes
    AddTaggedFrame(6, kEi, 5);          // no nodeType
    AddTaggedFrame(6, kEi, 9);          // no such node
    AddTaggedFrame(6, 77, 3);           // no content
    TagRuns({{0, 4, 2}, {6, 10, 3}});  // text passes; image on a run

    // Five faulty tags need five answers, and the sixth closes the final box.
    const std::vector<std::string> shown = Verify({1, 1, 1, 1, 1, 1});

    // Nodes 2 and 5 fail by type, node 9 and id 77 by not being found, and the run on node 3 fails
    // last because runs follow frames.
    EXPECT_EQ(shown, (std::vector<std::string>{"1:" + kFrameKind, "1:" + kNoNodeType, "1:" + kFrameTag,
                                               "1:" + kFrameTag, "1:" + kTextKind, "3:" + kFinalized}));
    // Tags answered with Yes are mapped like those that pass, so faulty pairs such as 77/3 are
    // listed too.
    const std::vector<std::pair<int, int>> mapped{{kEi, 4}, {kEi, 2}, {kExtraEiId, 3}, {kEi, 5}, {kEi, 9}, {77, 3}, {kEi, 3}};
    for (const auto& [id, index] : mapped)
        EXPECT_TRUE(updater_.HasTag(id, index)) << id << "/" << index;
    EXPECT_FALSE(updater_.HasTag(kEi, 0)) << "index 0 is not mapped";
    // Node 1 is in the content, but no frame or run names it: the map is filled from tags, not
    // from nodes.
    EXPECT_FALSE(updater_.HasTag(kEi, 1));
    // Each faulty tag is selected for its question, so the run at 6 to 10 replaces the frame
    // selections before it.
    EXPECT_EQ(Selection(), hs::SelectionState::Text(story_, 6, 10)) << "the last faulty run stays selected";
    const hs::InterfacePtr<hs::IToolBoxUtils> tools(hs::UtilsBoss::QueryUtils<hs::IToolBoxUtils>());
    const hs::InterfacePtr<hs::ITool> active(tools->QueryActiveTool(hs::kDefaultToolType));
    ASSERT_TRUE(active);
    EXPECT_EQ(active->GetToolClass(), hs::kTextToolBoss) << "the text tool is made current for the run";
}

TEST_F(VerifyDocumentTagsTest, NoToTheFirstFrameQuestionEndsEverything)
{
    AddTaggedFrame(6, kEi, 4);
    AddTaggedFrame(6, kEi, 3);
    // The two frames before this one pass without a question, so the single answer given below
    // belongs to this frame.
    const hs::UID firstFaulty = AddTaggedFrame(6, kEi, 2);
    AddTaggedFrame(6, kEi, 9);
    // A faulty run that would ask a second question if the check went on to the text.
    TagRuns({{6, 10, 3}});

    const std::vector<std::string> shown = Verify({2});

    EXPECT_EQ(shown, std::vector<std::string>{"1:" + kFrameKind}) << "no further question, no final box";
    EXPECT_EQ(Selection(), hs::SelectionState::Layout({firstFaulty})) << "the faulty frame is selected";
    // The frame on node 9 comes after the refused one, so its absence from the map shows that the
    // loop stopped.
    EXPECT_FALSE(updater_.HasTag(kEi, 9)) << "the check ended at the question";
}

TEST_F(VerifyDocumentTagsTest, NoToARunQuestionStopsTheScanWithoutTheFinalBox)
{
    // Both runs are faulty: an image node on 0 to 4, then a missing node on 6 to 10.
    TagRuns({{0, 4, 3}, {6, 10, 9}});

    const std::vector<std::string> shown = Verify({2});

    EXPECT_EQ(shown, std::vector<std::string>{"1:" + kTextKind});
    EXPECT_EQ(Selection(), hs::SelectionState::Text(story_, 0, 4));
    // The second run was not reached, so its pair stays out of the map.
    EXPECT_FALSE(updater_.HasTag(kEi, 9));
}

TEST_F(VerifyDocumentTagsTest, ADocumentWithoutTagsEndsWithVerificationFinalized)
{
    // An untagged frame, so the check has a frame to look at but no tag to verify.
    builder_.AddFrame(Spread(), {400, 0, 450, 40});

    // The one answer closes the final box.
    const std::vector<std::string> shown = Verify({1});

    EXPECT_EQ(shown, std::vector<std::string>{"3:" + kFinalized});
    EXPECT_TRUE(manager_->Requests().empty()) << "no content asked for";
    EXPECT_FALSE(updater_.HasTag(kEi, 0));
}

} // namespace verify_document_tags_test
