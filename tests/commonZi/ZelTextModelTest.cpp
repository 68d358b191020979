// Text-flow ids of stories and table cells: handed out from the document's counter, kept in the
// story's record, and the record's stored form.

#include "commonZi/ZelTextModel.h"

#include "FakeModelUtils.h"
#include "KelTestBlobs.h"
#include "commonZi/KelDocument.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;

// Appends the value lowest byte first, whatever the machine's own byte order: 0x80000001 becomes
// 01 00 00 80.
void PutInt(Bytes& bytes, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A stored record: header (tag 1, payload length) and the payload's int32 values.
Bytes Record(const std::vector<std::uint32_t>& payload)
{
    Bytes bytes;
    PutInt(bytes, 1);
    // The length counts payload bytes without the 8-byte header, so 11 values give 44.
    PutInt(bytes, static_cast<std::uint32_t>(payload.size() * 4));
    for (const std::uint32_t value : payload)
        PutInt(bytes, value);
    return bytes;
}

// The story and the document come from one builder and so share a database, which lets a model
// made from the story alone reach the document's counter.
class ZelTextModelTest : public ::testing::Test
{
protected:
    ZelTextModelTest()
    {
        InstallTestBlobs();
        InstallWorkspaceFake<FakeModelUtils>();
        story_ = hs::UIDRef(builder_.GetDataBase(), builder_.AddStory());
        document_ = KelDocument(builder_.GetDocument());
    }

    // Gives access to the story's stored bytes and to the number of times they were stored.
    TestStoryBlob& Blob() { return TestStoryBlob::Of(story_); }

    hs::TestHost host_;
    hs::DocBuilder builder_;
    hs::UIDRef story_;
    KelDocument document_;
};

TEST_F(ZelTextModelTest, IdsComeFromTheDocumentCounterAndAreKeptInTheStory)
{
    ASSERT_EQ(document_.GetLastTextFlowId(), 0);
    // Each call uses a fresh model, so an id that comes back later must have been read from the
    // story's record. The counter starts at 0, yet the first id is 1, because 0 means no id.
    EXPECT_EQ(ZelTextModel(story_).GetStoryFlowId(), 1);
    EXPECT_EQ(document_.GetLastTextFlowId(), 2) << "the counter holds the next id";
    EXPECT_EQ(ZelTextModel(story_).GetCellFlowId(40, 0, 1), 2);
    EXPECT_EQ(document_.GetLastTextFlowId(), 3);
    EXPECT_EQ(Blob().stores, 2);

    EXPECT_EQ(ZelTextModel(story_).GetStoryFlowId(), 1) << "kept";
    EXPECT_EQ(ZelTextModel(story_).GetCellFlowId(40, 0, 1), 2) << "kept";
    EXPECT_EQ(ZelTextModel(story_).GetCellFlowId(40, 1, 0), 3) << "another cell";
    EXPECT_EQ(Blob().stores, 3) << "a known id stores nothing";
    EXPECT_EQ(document_.GetLastTextFlowId(), 4);

    document_.SetLastTextFlowId(9);
    // An id of 0 asks for a new one: the counter stood at 9, so 9 is handed out and the counter
    // moves to 10. The call with 5 leaves it alone.
    EXPECT_EQ(ZelTextModel(story_).EnsureFlowId(0), 9);
    EXPECT_EQ(ZelTextModel(story_).EnsureFlowId(5), 5) << "an id is kept as it is";
    EXPECT_EQ(document_.GetLastTextFlowId(), 10);
}

TEST_F(ZelTextModelTest, WithoutADocumentTheIdIsOneAndNothingIsCounted)
{
    // An empty reference leads to no document, so there is no counter to advance and both calls
    // answer 1.
    EXPECT_EQ(ZelTextModel(hs::UIDRef()).EnsureFlowId(0), 1);
    EXPECT_EQ(ZelTextModel(hs::UIDRef()).EnsureFlowId(0), 1);
    EXPECT_EQ(document_.GetLastTextFlowId(), 0);
}

TEST_F(ZelTextModelTest, TheRecordHoldsTheCellsInUnsignedKeyOrder)
{
    {
        // The inner block ends the object's life before the stored bytes are compared.
        ZelTextModel::TextModelData data(story_);
        data.SetStoryFlowId(7);
        // The larger key is set first, so the order in the record can't simply be the order of the
        // calls.
        data.SetCellFlowId({0x80000001u, 0, 0}, 11);
        data.SetCellFlowId({5, 2, 1}, 12);
    }
    // After the leading 1 come the story's id 7, the cell count 2, and four values per cell: three
    // for the key and one for the id. Compared as signed numbers, 0x80000001 would be negative and
    // come before 5.
    EXPECT_EQ(Blob().blob, Record({1, 7, 2, 5, 2, 1, 12, 0x80000001u, 0, 0, 11}));

    const ZelTextModel::TextModelData read(story_);
    EXPECT_EQ(read.GetStoryFlowId(), 7);
    EXPECT_EQ(read.GetCellFlowId({0x80000001u, 0, 0}), 11);
    EXPECT_EQ(read.GetCellFlowId({5, 2, 1}), 12);
    // The same numbers in another order are another key, and an unknown cell reads as 0.
    EXPECT_EQ(read.GetCellFlowId({5, 1, 2}), 0);
}

TEST_F(ZelTextModelTest, ACountBeyondTheBytesReadsTheEntriesThatAreThere)
{
    // The count claims far more cells than the payload holds. Two whole entries follow, with ids
    // 21 and 22, and then a lone 3 that is too short to be an entry, so reading has to stop at the
    // bytes and not at the count.
    Blob().blob = Record({1, 4, 0xFFFFFFFFu, 3, 0, 0, 21, 3, 0, 1, 22, 3});
    const ZelTextModel::TextModelData read(story_);
    EXPECT_EQ(read.GetStoryFlowId(), 4);
    EXPECT_EQ(read.GetCellFlowId({3, 0, 0}), 21);
    EXPECT_EQ(read.GetCellFlowId({3, 0, 1}), 22);
    EXPECT_EQ(ZelTextModel(story_).GetCellFlowId(3, 0, 1), 22) << "no new id for a cell read";
    // The counter is untouched, since the id 22 came from the record.
    EXPECT_EQ(document_.GetLastTextFlowId(), 0);
}

} // namespace
