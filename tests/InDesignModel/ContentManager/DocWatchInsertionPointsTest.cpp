// Opening a system document turns the hidden insertion-point markers of its stories back into
// insertion points.

#include "HidTxtTestSupport.h"

#include "InDesignModel/Core/DocWatchFixture.h"
#include "InDesignModel/Interfaces/IZelInsPointDataAttr.h"
#include "commonZi/KelDocument.h"

#include <gtest/gtest.h>

namespace doc_watch_insertion_points_test {
namespace {

class DocWatchInsertionPointsTest : public HidTxtFixture
{
protected:
    // A story "abcdef" with markers 7 and 9 anchored at 2 and 5 and a note at 7, in a document with
    // the server id, saved and opened again: the story.
    hs::UID Reopened(int documentId)
    {
        const hs::UID story = Text().AddStory("abcdef");
        EXPECT_NE(AddHiddenText(story, 2, "<@VyLEI@>7"), hs::kInvalidUID);
        EXPECT_NE(AddHiddenText(story, 5, "<@VyLEI@>9"), hs::kInvalidUID);
        EXPECT_NE(AddHiddenText(story, 7, "a note"), hs::kInvalidUID);
        EXPECT_TRUE(KelDocument(Builder().GetDocument()).SetDocumentId(documentId) || documentId == 0);
        SaveCloseReopen();
        return story;
    }

    // The insertion point's id at each position of the story's own text; 0 where there is none.
    std::vector<int> InsertionPointIds(hs::UID story)
    {
        const hs::InterfacePtr<hs::ITextModel> model(Ref(story), hs::IID_ITEXTMODEL);
        std::vector<int> ids;
        for (hs::int32 i = 0; i + 1 < model->GetPrimaryStoryThreadSpan(); ++i) {
            const hs::InterfacePtr<IZelInsPointDataAttr> marker(Utils()->QueryInsPointAttribute(model.get(), i));
            ids.push_back(marker ? marker->GetId() : 0);
        }
        return ids;
    }
};

TEST_F(DocWatchInsertionPointsTest, MarkersOfASystemDocumentBecomeInsertionPoints)
{
    const hs::UID story = Reopened(500);
    const hs::InterfacePtr<hs::ITextModel> model(Ref(story), hs::IID_ITEXTMODEL);
    ASSERT_TRUE(model);
    EXPECT_EQ(InsertionPointIds(story), (std::vector<int>{0, 0, 7, 0, 0, 9, 0, 0, 0}));
    EXPECT_EQ(AnchoredAt(model, 2), hs::kInvalidUID);
    EXPECT_EQ(AnchoredAt(model, 5), hs::kInvalidUID);
    EXPECT_NE(AnchoredAt(model, 7), hs::kInvalidUID) << "a hidden text that is no marker stays";
}

TEST_F(DocWatchInsertionPointsTest, OtherDocumentsKeepTheirMarkers)
{
    const hs::UID story = Reopened(0);
    const hs::InterfacePtr<hs::ITextModel> model(Ref(story), hs::IID_ITEXTMODEL);
    ASSERT_TRUE(model);
    EXPECT_EQ(InsertionPointIds(story), std::vector<int>(9, 0));
    EXPECT_NE(AnchoredAt(model, 2), hs::kInvalidUID);
}

} // namespace
} // namespace doc_watch_insertion_points_test
