// The raw system records of documents ('Vyat') and pages ('Vyau') through scripts: a get and a set
// of the same bytes leave the record byte-identical, a value that is no stream applies nothing,
// and crafted streams store nothing or only what the record rules allow.

#include "InDesignModel/Interfaces/IVyPageData.h"
#include "InDesignModel/Scripting/ScriptProviderFixture.h"
#include "commonZi/KelDocument.h"
#include "commonZi/VyRecordSerializer.h"
#include "commonZi/VyZiPageData.h"
#include "commonZi/ZiPage.h"

#include <functional>

namespace record_stream_property_test
{

// One record property: its object, a way to change the record's id field, to read it and to read
// the stored block.
struct RecordRow {
    const char* name;
    hs::ScriptID code;
    bool page;
};

void PrintTo(const RecordRow& row, std::ostream* os) { *os << row.name; }

class RecordStreamPropertyTest : public ScriptProviderFixture, public ::testing::WithParamInterface<RecordRow>
{
protected:
    hs::ScriptObjectRef Object() { return GetParam().page ? Page() : Document(); }

    void SetId(std::int32_t id)
    {
        if (GetParam().page) {
            VyZiPageData(ZiPage(Ref(Builder().GetPages().front()))).SetPageId(id);
            return;
        }
        KelDocument document(Builder().GetDocument());
        document.SetDocumentId(id);
        document.SaveDocData();
    }

    std::int32_t GetId()
    {
        if (GetParam().page)
            return VyZiPageData(ZiPage(Ref(Builder().GetPages().front()))).GetPageId();
        return KelDocument(Builder().GetDocument()).GetDocumentId();
    }

    std::vector<std::uint8_t> Block()
    {
        if (!GetParam().page)
            return VyRecordSerializer::LoadBlackBox(Builder().GetDocument(), 0xC1A00);
        const hs::InterfacePtr<IVyPageData> blob(Ref(Builder().GetPages().front()), IVyPageData::kDefaultIID);
        return VyRecordSerializer::LoadBlob(*blob, "test");
    }

    hs::ErrorCode SetBytes(std::vector<hs::uchar> bytes)
    {
        return Script::Set(Object(), {{GetParam().code, hs::ScriptData::Stream(std::move(bytes))}}).code;
    }
};

TEST_P(RecordStreamPropertyTest, GetThenSetOfTheSameBytesRestoresTheRecordByteForByte)
{
    SetId(12);
    const std::vector<std::uint8_t> before = Block();
    ASSERT_FALSE(before.empty());
    const hs::ScriptAnswer got = Script::Get(Object(), GetParam().code);
    ASSERT_EQ(got.code, hs::kSuccess);
    EXPECT_EQ(got.value, hs::ScriptData::Stream(std::vector<hs::uchar>(before.begin(), before.end())))
        << "header and payload as stored";

    SetId(13);
    ASSERT_EQ(Script::Set(Object(), {{GetParam().code, got.value}}).code, hs::kSuccess);
    EXPECT_EQ(Block(), before);
    EXPECT_EQ(GetId(), 12);
}

TEST_P(RecordStreamPropertyTest, AValueThatIsNoStreamAnswersTheReadingsErrorAndStoresNothing)
{
    SetId(12);
    const std::vector<std::uint8_t> before = Block();
    EXPECT_EQ(Script::Set(Object(), {{GetParam().code, Str("bytes")}}).code, hs::kScriptDataAccessError);
    EXPECT_EQ(Block(), before);
    EXPECT_EQ(Script::Send(Object(), hs::IScriptRequestData::kDelete, GetParam().code).code, hs::kFailure);
}

TEST_P(RecordStreamPropertyTest, CraftedStreamsStoreNothingOrWhatTheRecordRulesRead)
{
    SetId(12);
    const std::vector<std::uint8_t> before = Block();
    const std::size_t errorsBefore = CountErrorLines();
    std::vector<hs::uchar> tooLarge(static_cast<std::size_t>(VyRecordSerializer::kMaxRecordBytes) + 1, 0);
    tooLarge[0] = 1;
    EXPECT_EQ(SetBytes(std::move(tooLarge)), hs::kFailure);
    EXPECT_EQ(CountErrorLines(), errorsBefore + 1);
    EXPECT_EQ(Block(), before) << "nothing stored";

    EXPECT_EQ(SetBytes({1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4}), hs::kSuccess) << "stored as given";
    EXPECT_TRUE(Block().empty()) << "a header claiming more than a record may hold reads as no record";
    EXPECT_EQ(GetId(), 0);
    EXPECT_EQ(Script::Get(Object(), GetParam().code).value, hs::ScriptData::Stream(std::vector<hs::uchar>{}));
}

// Streams whose header or payload does not hold together: each is stored as given, and the record
// rules read it as no record, or as the bytes the stream holds (a length beyond them, a version no
// reader checks), whose fields then read without overrunning the block.
TEST_P(RecordStreamPropertyTest, MalformedStreamsReadAsNoRecordOrAsTheBytesTheyHold)
{
    const struct {
        const char* name;
        std::vector<hs::uchar> bytes;
        bool kept;
    } streams[] = {
        {"empty", {}, false},
        {"a partial header", {1, 0, 0}, false},
        {"a header without its length", {1, 0, 0, 0}, false},
        {"a negative length", {1, 0, 0, 0, 0, 0, 0, 0x80, 1, 2, 3, 4}, false},
        {"a length beyond the payload", {1, 0, 0, 0, 100, 0, 0, 0, 1, 2, 3, 4}, true},
        {"an unknown version", {0xFF, 0xFF, 0xFF, 0xFF, 4, 0, 0, 0, 1, 2, 3, 4}, true},
    };
    for (const auto& stream : streams) {
        SCOPED_TRACE(stream.name);
        SetId(12);
        EXPECT_EQ(SetBytes(stream.bytes), hs::kSuccess);
        const std::vector<std::uint8_t> block = Block();
        EXPECT_EQ(block, stream.kept ? std::vector<std::uint8_t>(stream.bytes.begin(), stream.bytes.end())
                                     : std::vector<std::uint8_t>{});
        const std::int32_t id = GetId();
        if (!stream.kept) {
            EXPECT_EQ(id, 0);
        }
        EXPECT_EQ(Script::Get(Object(), GetParam().code).code, hs::kSuccess);
    }
}

INSTANTIATE_TEST_SUITE_P(Records, RecordStreamPropertyTest,
                         ::testing::Values(RecordRow{"Document", ZelScriptCode::kDocumentRecord, false},
                                           RecordRow{"Page", ZelScriptCode::kPageRecord, true}),
                         [](const ::testing::TestParamInfo<RecordRow>& info) { return std::string(info.param.name); });

} // namespace record_stream_property_test
