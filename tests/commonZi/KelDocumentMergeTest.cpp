// Merging a newer version of a document into the open one: frames by check-out state, threads of
// copied frames, and the annotations of other users.

#include "commonZi/KelDocument.h"

#include "FakeModelUtils.h"
#include "InDesignModel/Interfaces/IVyAnnotDataPersist.h"
#include "commonZi/Annotations/VyAnnotLayer.h"
#include "commonZi/Annotations/VyAnnotShape.h"
#include "host/documents/DocumentConstants.h"
#include "host/framework/CPMUnknown.h"
#include "host/testing/InstallAddIn.h"
#include "KelTestBlobs.h"
#include "commonZi/VyZiPageData.h"
#include "host/base/PMString.h"
#include "host/commands/ErrorUtils.h"
#include "host/objects/InterfacePtr.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/ITextModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kel_document_merge_test
{

// Target and source: one 600 x 800 page each, server page id 101.
class KelDocumentMergeTest : public ::testing::Test
{
protected:
    KelDocumentMergeTest() : targetText_(targetBuilder_), sourceText_(sourceBuilder_)
    {
        InstallTestBlobs();
        InstallWorkspaceFake<FakeModelUtils>();
        for (hs::DocBuilder* builder : {&targetBuilder_, &sourceBuilder_})
            VyZiPageData(ZiPage(hs::UIDRef(builder->GetDataBase(), builder->GetPages().front()))).SetPageId(101);
        target_ = KelDocument(targetBuilder_.GetDocument());
        source_ = KelDocument(sourceBuilder_.GetDocument());
        target_.SetDocumentId(7);
        source_.SetDocumentId(7);
    }

    static KelPageItem TextFrame(hs::DocBuilder& builder, hs::TextBuilder& text, double x, const std::string& content,
                                 int eiId, int boxId, hs::UID story = hs::kInvalidUID)
    {
        if (story == hs::kInvalidUID)
            story = text.AddStory(content);
        KelPageItem frame(hs::UIDRef(builder.GetDataBase(),
                                     text.AddTextFrame(builder.GetSpreads().front(), {x, 100, x + 100, 150}, story)));
        frame.SetEiId(eiId);
        frame.SetBoxId(boxId);
        return frame;
    }
    // Merges a source thread of three frames (box ids 40, 41, 42, EI 31) into the empty target and
    // answers the box ids of the rebuilt thread of box 40, in thread order. With apart, the middle
    // frame lies on a second page (server page id 102), so each frame is copied on its own and the
    // copies arrive unthreaded; otherwise the three are copied together and arrive threaded.
    std::vector<int> MergeThreeFrameThread(bool apart = false)
    {
        hs::UID middleSpread = sourceBuilder_.GetSpreads().front();
        if (apart) {
            for (hs::DocBuilder* builder : {&targetBuilder_, &sourceBuilder_}) {
                const hs::UID spread = builder->AddSpread(1);
                VyZiPageData(ZiPage(hs::UIDRef(builder->GetDataBase(), builder->GetPagesOf(spread).front())))
                    .SetPageId(102);
                middleSpread = spread;
            }
        }
        const hs::UID story = sourceText_.AddStory("one two three");
        for (int i = 0; i < 3; ++i) {
            const hs::UID spread = i == 1 ? middleSpread : sourceBuilder_.GetSpreads().front();
            KelPageItem frame(hs::UIDRef(sourceBuilder_.GetDataBase(),
                                         sourceText_.AddTextFrame(spread, {10.0 + 150 * i, 100, 110.0 + 150 * i, 150}, story)));
            frame.SetEiId(31);
            frame.SetBoxId(40 + i);
        }
        EXPECT_TRUE(target_.MergeFramesFrom({}, source_, true));
        EXPECT_EQ(hs::ErrorUtils::PMGetGlobalErrorCode(), hs::kSuccess);

        std::vector<int> boxIds;
        const std::vector<KelPageItem> first = TargetFrames(40);
        EXPECT_EQ(first.size(), 1u);
        if (first.empty())
            return boxIds;
        std::vector<KelPageItem> thread;
        first[0].GetThreadFrames(thread);
        for (const KelPageItem& frame : thread)
            boxIds.push_back(frame.GetBoxId());
        return boxIds;
    }

    // The target's frames with the box id, in document order.
    std::vector<KelPageItem> TargetFrames(int boxId) const
    {
        std::vector<KelPageItem> all;
        std::vector<KelPageItem> found;
        target_.GetPageItems(all, true, false, true, false);
        for (const KelPageItem& frame : all) {
            if (frame.GetBoxId() == boxId)
                found.push_back(frame);
        }
        return found;
    }
    std::string TextOf(const KelPageItem& frame) const
    {
        const hs::InterfacePtr<hs::ITextModel> model = targetText_.Model(targetText_.StoryOf(frame.GetUIDRef().GetUID()));
        return hs::PMString(model->GetText(0, model->GetStoryTextEnd()).GetUTF16()).GetUTF8String();
    }

    hs::TestHost host_;
    hs::DocBuilder targetBuilder_{{600, 800, false, 1}};
    hs::DocBuilder sourceBuilder_{{600, 800, false, 1}};
    hs::TextBuilder targetText_;
    hs::TextBuilder sourceText_;
    KelDocument target_;
    KelDocument source_;
};

// expectedText null: not observable here, the stand-in refuses a text copy between two documents
// (the merge goes on, as a refused content copy is not reported).
struct MergeRow {
    const char* name;
    int eiId;
    bool layout;
    bool content;
    bool templateFrame;
    double expectedLeft;
    const char* expectedText;
};

// Target frames at x 10, text "old"; the source moved them to 300 and wrote "new".
TEST_F(KelDocumentMergeTest, FramesFollowTheCheckOutState)
{
    const std::vector<MergeRow> rows = {
        {"nothing", 11, false, false, false, 300, "new"},
        {"layout", 12, true, false, false, 10, nullptr},
        {"content", 13, false, true, false, 300, nullptr},
        {"both", 14, true, true, false, 10, "old"},
        {"template", 15, true, true, true, 300, "new"},
        {"box id without EI", 0, false, false, false, 300, "new"},
    };
    int boxId = 1;
    for (const MergeRow& row : rows) {
        if (row.eiId != 0)
            target_.SetEiInfo(row.eiId, 0, 101, row.content, row.layout);
        KelPageItem old = TextFrame(targetBuilder_, targetText_, 10, "old", row.eiId, boxId);
        KelPageItem moved = TextFrame(sourceBuilder_, sourceText_, 300, "new", row.eiId, boxId);
        old.SetTemplate(row.templateFrame);
        moved.SetTemplate(row.templateFrame);
        ++boxId;
    }
    // Neither EI nor box id: stays in the target, not taken from the source.
    TextFrame(targetBuilder_, targetText_, 10, "mine", 0, 0);
    TextFrame(sourceBuilder_, sourceText_, 300, "theirs", 0, 0);
    std::set<int> checkedOut;
    target_.GetLayoutCheckedOutEis(checkedOut);
    target_.GetContentCheckedOutEis(checkedOut);

    EXPECT_TRUE(target_.MergeFramesFrom(checkedOut, source_, true));

    boxId = 1;
    for (const MergeRow& row : rows) {
        const std::vector<KelPageItem> frames = TargetFrames(boxId++);
        ASSERT_EQ(frames.size(), 1u) << row.name;
        EXPECT_EQ(frames[0].GetTransformedBounds().Left(), row.expectedLeft) << row.name;
        if (row.expectedText != nullptr) {
            EXPECT_EQ(TextOf(frames[0]), row.expectedText) << row.name;
        }
        EXPECT_EQ(frames[0].GetStoredEiId(), row.eiId) << row.name;
    }
    const std::vector<KelPageItem> untouched = TargetFrames(0);
    ASSERT_EQ(untouched.size(), 1u);
    EXPECT_EQ(TextOf(untouched[0]), "mine");
}

TEST_F(KelDocumentMergeTest, SharedBoxIdTakesTheSourceEiAndACopyWithoutBoxIdGetsANewOne)
{
    // Box id 5 is EI 21's in the target but EI 22's in the source (neither checked out).
    TextFrame(targetBuilder_, targetText_, 10, "old", 21, 5);
    TextFrame(sourceBuilder_, sourceText_, 300, "new", 22, 5);
    // A template frame without box id arrives with 0.
    KelPageItem templateFrame = TextFrame(sourceBuilder_, sourceText_, 300, "tpl", 23, 0);
    templateFrame.SetTemplate(true);
    templateFrame.SetPreviewName(L"p.png");
    const int lastBoxId = target_.GetLastBoxId();

    EXPECT_TRUE(target_.MergeFramesFrom({}, source_, true));

    const std::vector<KelPageItem> shared = TargetFrames(5);
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].GetStoredEiId(), 22);
    EXPECT_EQ(shared[0].GetTransformedBounds().Left(), 300);
    std::vector<KelPageItem> all;
    target_.GetPageItems(all, true, false, true, false);
    int templates = 0;
    for (const KelPageItem& frame : all) {
        if (frame.GetStoredEiId() != 23)
            continue;
        ++templates;
        EXPECT_GT(frame.GetBoxId(), lastBoxId);
        EXPECT_EQ(frame.GetPreviewName(), L"");
    }
    EXPECT_EQ(templates, 1);
}

// Two frames of one EI arrive without box ids (a thread of two): each copy gets a box id of its own
// and loses its preview name, and the copies are threaded as their sources.
TEST_F(KelDocumentMergeTest, TwoCopiesWithoutBoxIdsEachGetOneAndStayThreaded)
{
    const hs::UID story = sourceText_.AddStory("one two");
    for (double x : {10.0, 200.0})
        TextFrame(sourceBuilder_, sourceText_, x, "", 23, 0, story).SetPreviewName(L"p.png");
    const int lastBoxId = target_.GetLastBoxId();

    EXPECT_TRUE(target_.MergeFramesFrom({}, source_, true));

    std::vector<KelPageItem> all;
    target_.GetPageItems(all, true, false, true, false);
    std::vector<KelPageItem> copies;
    for (const KelPageItem& frame : all) {
        if (frame.GetStoredEiId() == 23)
            copies.push_back(frame);
    }
    ASSERT_EQ(copies.size(), 2u);
    std::set<int> boxIds;
    for (const KelPageItem& copy : copies) {
        EXPECT_GT(copy.GetBoxId(), lastBoxId);
        EXPECT_EQ(copy.GetPreviewName(), L"");
        boxIds.insert(copy.GetBoxId());
    }
    EXPECT_EQ(boxIds.size(), 2u) << "a box id each";
    std::vector<KelPageItem> thread;
    copies[0].GetThreadFrames(thread);
    ASSERT_EQ(thread.size(), 2u);
    std::vector<double> lefts;
    for (const KelPageItem& frame : thread)
        lefts.push_back(frame.GetTransformedBounds().Left());
    EXPECT_EQ(lefts, (std::vector<double>{10, 200})) << "in the source's order";
}

TEST_F(KelDocumentMergeTest, ThreadOfCopiedFramesIsRebuilt)
{
    const std::vector<int> boxIds = MergeThreeFrameThread();
    EXPECT_EQ(std::set<int>(boxIds.begin(), boxIds.end()), (std::set<int>{40, 41, 42}));
    EXPECT_EQ(boxIds.size(), 3u);
    // The text the first copy takes from its source is not checked: the stand-in refuses a text
    // copy between two documents.
}

// The copies of a thread keep its order whether they arrive threaded (copied together from one
// page) or each on its own (copied page by page).
class KelDocumentMergeThreadOrderTest : public KelDocumentMergeTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(KelDocumentMergeThreadOrderTest, ThreadOfCopiedFramesKeepsTheSourceOrder)
{
    EXPECT_EQ(MergeThreeFrameThread(GetParam()), (std::vector<int>{40, 41, 42}));
}

INSTANTIATE_TEST_SUITE_P(Arrival, KelDocumentMergeThreadOrderTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("CopiedPageByPage") : std::string("CopiedTogether");
                         });

TEST_F(KelDocumentMergeTest, MissingCopyEndsThatThreadAndAnswersFalse)
{
    const hs::UID story = sourceText_.AddStory("one two");
    TextFrame(sourceBuilder_, sourceText_, 10, "", 31, 40, story);
    // The second frame of the thread has neither EI nor box id: it is not taken over.
    TextFrame(sourceBuilder_, sourceText_, 200, "", 0, 0, story);

    EXPECT_FALSE(target_.MergeFramesFrom({}, source_, true));
    EXPECT_EQ(TargetFrames(40).size(), 1u);
}

// A spread's annotation layer, not persisted.
class SpreadAnnotations final : public hs::CPMUnknown<IVyAnnotDataPersist>
{
public:
    explicit SpreadAnnotations(hs::IPMUnknown* boss) : CPMUnknown(boss), layer_(this) {}
    VyAnnotLayer* GetAnnotLayer() override { return &layer_; }
    void MarkDirty() override {}
    void ReadWrite(hs::IPMStream*, hs::ImplementationID) override {}

private:
    VyAnnotLayer layer_;
};

class KelDocumentAnnotationsTest : public KelDocumentMergeTest
{
protected:
    static void InstallLayers()
    {
        hs::InstallAddIn(hs::kSpreadBoss, IVyAnnotDataPersist::kDefaultIID,
                         [](hs::IPMUnknown* boss) { return new SpreadAnnotations(boss); });
    }
    static VyAnnotLayer* Layer(const hs::DocBuilder& builder, hs::UID spread)
    {
        return hs::InterfacePtr<IVyAnnotDataPersist>(hs::UIDRef(builder.GetDataBase(), spread),
                                                     IVyAnnotDataPersist::kDefaultIID)->GetAnnotLayer();
    }
    // A text shape of the author recording the spread UID.
    static void AddShape(VyAnnotLayer* layer, int author, hs::UID spread)
    {
        std::unique_ptr<VyAnnotShape> shape = VyAnnotShape::Create(VyAnnotShape::kTextKind);
        shape->SetAuthor(author, L"user" + std::to_wstring(author), L"");
        shape->SetSpreadUID(static_cast<std::int32_t>(spread));
        layer->AddShape(std::move(shape));
    }
    static std::multiset<int> Authors(const VyAnnotLayer* layer)
    {
        std::vector<VyAnnotShape*> shapes;
        layer->GetShapes(shapes);
        std::multiset<int> authors;
        for (const VyAnnotShape* shape : shapes)
            authors.insert(shape->GetAuthorId());
        return authors;
    }
};

TEST_F(KelDocumentAnnotationsTest, OtherUsersShapesComeFromTheSource)
{
    InstallLayers();
    const hs::UID targetSpread = targetBuilder_.GetSpreads().front();
    const hs::UID sourceSpread = sourceBuilder_.GetSpreads().front();
    // The user is 5: own and ownerless shapes stay, user 8's old shape goes.
    for (int author : {5, 0, 8})
        AddShape(Layer(targetBuilder_, targetSpread), author, targetSpread);
    // The source: user 8's new shape and user 9's on the target's spread, user 5's and an ownerless
    // one (not taken), and user 9's on a spread the target does not have (dropped).
    for (int author : {8, 9, 5, 0})
        AddShape(Layer(sourceBuilder_, sourceSpread), author, targetSpread);
    AddShape(Layer(sourceBuilder_, sourceSpread), 9, hs::UID(99999));

    target_.MergeAnnotationsFrom(source_, 5);

    EXPECT_EQ(Authors(Layer(targetBuilder_, targetSpread)), (std::multiset<int>{0, 5, 8, 9}));
}

}  // namespace kel_document_merge_test
