// Taking a whole document out of the system, with the model's real tags and insertion points.

#include "TagTextFixture.h"

#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/VyZiPageData.h"

#include <set>
#include <string>
#include <vector>

namespace kel_document_detach_test
{

// Fills a document with ids at every level (document, page, frames, tagged text and insertion
// points), detaches it in one call, and reads everything back. Ids, tags and markers have to be
// gone, while the frame's binary id has to survive. The starting state is asserted before the
// detach, since the checks afterwards look mostly for absence.
class KelDocumentDetachTest : public TagTextFixture
{
};

TEST_F(KelDocumentDetachTest, DetachFromSystemLeavesOnlyBinaryIds)
{
    const hs::UID spread = Builder().GetSpreads().front();
    const hs::UID page = Builder().GetPages().front();
    {
        VyZiPageData record(ZiPage(Ref(page)));
        record.SetPageId(101);
        record.SetEiId(40);
    }
    KelPageItem frame(Ref(Builder().AddFrame(spread, {10, 10, 50, 50})));
    frame.SetEiId(12);
    frame.SetEiType(3);
    frame.SetBoxId(4);
    frame.SetBinaryId(33);
    frame.SetPreviewName(L"p.png");
    // Two stories, each with a tagged run and an insertion point (U+FEFF with its marker).
    std::vector<hs::UID> stories;
    // In both stories the marker character sits at index 2, right behind the two tagged letters.
    // The first literal is split so that the hex escape does not swallow the "c".
    for (const char* letters : {"ab\xEF\xBB\xBF" "cd", "xy\xEF\xBB\xBF" "z"}) {
        const hs::UID story = Text().AddStory(letters);
        TagRange(story, 0, 2, L"Title", 3);
        Text().ApplyAttribute(story, 2, 1, Marker(5).get());
        stories.push_back(story);
    }
    // Only the first story gets a frame; the second stays unplaced, so the detach must reach text
    // through the stories and not just through page items.
    KelPageItem text(Ref(Text().AddTextFrame(spread, {10, 100, 90, 150}, stories.front())));
    text.SetEiId(12);
    {
        KelDocument document(Builder().GetDocument());
        document.SetDocumentId(7);
        document.SetEiInfo(12, 0, 101, true, true);
        // Saved explicitly, because the detach and the later checks each work through a new
        // KelDocument.
        document.SaveDocData();
    }
    std::vector<hs::int32> lengths;
    // With the closing return the lengths are 6 and 5; losing the marker character should leave 5
    // and 4.
    for (const hs::UID story : stories)
        lengths.push_back(Text().Model(story)->TotalLength());
    // Guards the test itself: had the tags or markers never been applied, the all-dots checks
    // below would pass without proving anything.
    ASSERT_EQ(TagLetters(stories.front()).substr(0, 3), "TT.");
    ASSERT_EQ(MarkerDigits(stories.back()).substr(0, 3), "..5");

    KelDocument(Builder().GetDocument()).DetachFromSystem();

    const KelDocument document(Builder().GetDocument());
    EXPECT_EQ(document.GetDocumentId(), 0);
    std::set<int> ids;
    document.GetEiIds(ids);
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(KelPage(Ref(page)).GetPageId(), 0);
    EXPECT_EQ(KelPage(Ref(page)).GetExtraEiId(), 0);
    EXPECT_EQ(frame.GetStoredEiId(), 0);
    EXPECT_EQ(frame.GetBoxId(), 0);
    EXPECT_EQ(frame.GetPreviewName(), L"");
    EXPECT_EQ(frame.GetBinaryId(), 33);
    EXPECT_EQ(text.GetStoredEiId(), 0);
    for (std::size_t i = 0; i < stories.size(); ++i) {
        const hs::UID story = stories[i];
        const std::string tags = TagLetters(story);
        // A dot stands for an untagged character, so finding nothing but dots means that no tag is
        // left.
        EXPECT_EQ(tags.find_first_not_of('.'), std::string::npos) << tags;
        const std::string markers = MarkerDigits(story);
        EXPECT_EQ(markers.find_first_not_of('.'), std::string::npos) << markers;
        EXPECT_EQ(Text().Model(story)->TotalLength(), lengths[i] - 1) << "the marker character is gone";
    }
}

} // namespace kel_document_detach_test
