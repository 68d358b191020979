// The text side of cleaning up after EIs the server deleted, with the model's tag utilities: tag
// runs of the deleted EIs removed, insertion points whose EI has no frame removed.

#include "TagTextFixture.h"

#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "session/ServerCallTestSupport.h"

#include <string>

namespace kel_document_deleted_ei_text_test
{

// "abcdefghij" and three U+FEFF markers: a story of tagged runs and insertion points, and frames
// of the EIs 30 and none.
class DeletedEiTextTest : public TagTextFixture
{
protected:
    void SetUp() override
    {
        TagTextFixture::SetUp();
        const hs::UID spread = Builder().GetSpreads().front();
        KelPageItem(Ref(Builder().AddFrame(spread, {10, 10, 100, 100}))).SetEiId(30);
        Builder().AddFrame(spread, {200, 10, 300, 100});
        story_ = Text().AddStory("abcdefghij\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF");
        TagRange(story_, 0, 3, L"deleted", 1, 12);
        TagRange(story_, 4, 3, L"kept", 2, 30);
        for (const auto& [at, id] : {std::pair{10, 12}, std::pair{11, 0}, std::pair{12, 30}})
            Text().ApplyAttribute(story_, at, 1, Marker(id).get());
    }

    hs::UID story_ = hs::kInvalidUID;
};

TEST_F(DeletedEiTextTest, TagsOfDeletedEisAndOrphanInsertionPointsGo)
{
    KelDocument document(Builder().GetDocument());
    document.SetEiInfo(12, 0, 0, true, true);

    document.DetachDeletedEis({12});
    EXPECT_EQ(TagLetters(story_), "....kkk.......");
    EXPECT_FALSE(document.HasEiInfo(12));

    document.RemoveOrphanInsertionPoints();
    EXPECT_EQ(MarkerDigits(story_), "..........00.");
    EXPECT_EQ(Text().Model(story_)->TotalLength(), 13) << "the marker of 12 is deleted, 0 and 30 stay";
}

// The same document with the simulated content server, which refuses the check.
class DeletedEiCheckTest : public DeletedEiTextTest
{
protected:
    void SetUp() override
    {
        DeletedEiTextTest::SetUp();
        home_.UseAsHome();
        ZelErrorReporter::Register(&reporter_);
        ASSERT_NO_FATAL_FAILURE(server_call_test::StartSimulatedServer(server_, home_.Path()));
    }
    void TearDown() override
    {
        ZelErrorReporter::Register(nullptr);
        server_.Stop();
        DeletedEiTextTest::TearDown();
    }

    TestTemporaryHome home_;
    SimulatedServer server_;
    server_call_test::RecordingReporter reporter_;
};

TEST_F(DeletedEiCheckTest, AFailedCallStillRemovesOrphanInsertionPoints)
{
    KelDocument document(Builder().GetDocument());
    document.SetEiInfo(12, 0, 0, true, true);
    server_.SetAnswer(143, SimAnswer::Error(36, L"refused"));

    document.CheckDeletedEis();
    EXPECT_EQ(reporter_.Reports().size(), 1u);
    EXPECT_TRUE(document.HasEiInfo(12)) << "no clean-up without an answer";
    EXPECT_EQ(TagLetters(story_).substr(0, 3), "ddd");
    EXPECT_EQ(MarkerDigits(story_), "..........00.");
}

} // namespace kel_document_deleted_ei_text_test
