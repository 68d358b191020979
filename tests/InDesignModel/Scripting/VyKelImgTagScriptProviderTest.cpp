// Script properties of tagged frames: every field's round trip, wrong value types, the EI id as
// the document maps it, the queued binary id and the re-placement of a frame under an EI.

#include "InDesignModel/ContentManager/ZelDPlaceProcessor.h"
#include "InDesignModel/Core/DocWatchFixture.h"
#include "InDesignModel/Scripting/ScriptProviderFixture.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"

namespace img_tag_script_provider_test
{

using namespace ZelScriptCode;

// One scriptable field of a frame. The stored function reads the record through KelPageItem and
// not through a script, so a get and a set that were wrong in the same way would still be noticed.
struct FieldRow {
    const char* name;
    hs::ScriptID code;
    // Must differ from what a new frame holds, because the test expects the set to change the
    // record.
    hs::ScriptData value;
    // The field as the frame's record holds it after the set.
    std::function<std::string(const KelPageItem&)> stored;
};

// GoogleTest builds the test names from these, so each row name must be unique and free of spaces
// and punctuation.
std::string RowName(const ::testing::TestParamInfo<FieldRow>& info) { return info.param.name; }

// GoogleTest finds this overload by argument-dependent lookup and prints the name in failures
// instead of the raw bytes of the row.
void PrintTo(const FieldRow& row, std::ostream* os) { *os << row.name; }

class ImgTagFieldTest : public ScriptProviderFixture, public ::testing::WithParamInterface<FieldRow>
{
};

TEST_P(ImgTagFieldTest, SetIsStoredAndGotBackAndAWrongTypeChangesNothing)
{
    const FieldRow& row = GetParam();
    const hs::UID frame = AddFrame();
    const std::string before = row.stored(KelPageItem(Ref(frame)));

    // String fields are given the number 3 and the others the text "3". The text looks like a
    // number on purpose: it must be refused, not converted.
    const hs::ScriptData wrong = row.value.GetType() == hs::ScriptData::Type::kString ? hs::ScriptData::Int32(3) : Str("3");
    EXPECT_EQ(Script::Set(Item(frame), {{row.code, wrong}}).code, hs::kScriptDataAccessError);
    EXPECT_EQ(row.stored(KelPageItem(Ref(frame))), before) << "nothing applied";

    ASSERT_EQ(Script::Set(Item(frame), {{row.code, row.value}}).code, hs::kSuccess);
    // Guards the table as well: a row whose value equals the default would pass the round trip
    // without anything having been stored.
    EXPECT_NE(row.stored(KelPageItem(Ref(frame))), before);
    const hs::ScriptAnswer got = Script::Get(Item(frame), row.code);
    EXPECT_EQ(got.code, hs::kSuccess);
    EXPECT_EQ(got.value, row.value);
}

using hs::ScriptData;
// The values also probe edges: "Título" has a letter outside ASCII and -12 is negative. EiId
// compares the stored id, because a script reads the id as the document maps it; this document has
// no mapping, so 55 comes back as 55.
INSTANTIATE_TEST_SUITE_P(
    Fields, ImgTagFieldTest,
    ::testing::Values(
        FieldRow{"TagName", kTagName, ScriptData::String(hs::PMString("Título")),
                 [](const KelPageItem& i) { return hs::PMString(i.GetTagName()).GetUTF8String(); }},
        FieldRow{"TagIndex", kTagIndex, ScriptData::Int32(4), [](const KelPageItem& i) { return std::to_string(i.GetTagIndex()); }},
        FieldRow{"TagObjectType", kTagObjectType, ScriptData::Int32(6),
                 [](const KelPageItem& i) { return std::to_string(i.GetTagObjectType()); }},
        FieldRow{"TagObjectId", kTagObjectId, ScriptData::Int32(-12),
                 [](const KelPageItem& i) { return std::to_string(i.GetTagObjectId()); }},
        FieldRow{"EiId", kEiId, ScriptData::Int32(55), [](const KelPageItem& i) { return std::to_string(i.GetStoredEiId()); }},
        FieldRow{"EiType", kEiType, ScriptData::Int32(101), [](const KelPageItem& i) { return std::to_string(i.GetEiType()); }},
        FieldRow{"Template", kTemplate, ScriptData::Boolean(true), [](const KelPageItem& i) { return std::to_string(i.IsTemplate()); }},
        FieldRow{"ReplaceTags", kReplaceTags, ScriptData::Boolean(true),
                 [](const KelPageItem& i) { return std::to_string(i.IsReplaceTags()); }},
        FieldRow{"VirtualPathId", kVirtualPathId, ScriptData::Int32(77),
                 [](const KelPageItem& i) { return std::to_string(i.GetVirtualPathId()); }},
        FieldRow{"TagRegistration", kTagRegistration, ScriptData::String(hs::PMString("fotos/a.jpg")),
                 [](const KelPageItem& i) { return hs::PMString(i.GetTagRegistration()).GetUTF8String(); }}),
    RowName);

class ImgTagScriptProviderTest : public ScriptProviderFixture
{
protected:
    // The place processor is a singleton and outlives the test's document. Its queue and the
    // frames placed under the EI ids used here are cleared first, while the document still exists;
    // the base TearDown comes last.
    void TearDown() override
    {
        ZelDPlaceProcessor::GetInstance().ProcessPending();
        for (const int id : {0, 40, 41})
            ZelDPlaceProcessor::GetInstance().RemovePlacedFrames(Builder().GetDocument(), id);
        ScriptProviderFixture::TearDown();
    }

    // The new-EI commands the host ran so far.
    std::size_t NewEiCommands()
    {
        std::size_t count = 0;
        // rfind with position 0 is a starts-with test, and its result adds 0 or 1. The space
        // closing the prefix keeps a longer id that begins with the same digits from matching.
        for (const std::string& text : Journaled("command"))
            count += text.rfind("begin 0xC1A56 ", 0) == 0;
        return count;
    }
};

TEST_F(ImgTagScriptProviderTest, EiIdReadsAsTheDocumentMapsItAndIsWrittenRaw)
{
    const hs::UID frame = AddFrame();
    KelPageItem(Ref(frame)).SetEiId(5);
    KelDocument document(Builder().GetDocument());
    // The frame stores 5 and the document maps 5 to 7, so the script reads 7. Writing 5 afterwards
    // stores 5 as it is, without mapping it back.
    document.SetEiInfo(3, 5, 40, true, true);
    document.SetEiExtraId(7, 5);
    document.SaveDocData();

    EXPECT_EQ(Script::Get(Item(frame), kEiId).value, hs::ScriptData::Int32(7));
    ASSERT_EQ(Script::Set(Item(frame), {{kEiId, hs::ScriptData::Int32(5)}}).code, hs::kSuccess);
    EXPECT_EQ(KelPageItem(Ref(frame)).GetStoredEiId(), 5);
    // Reading this property gives the frame's own UID, although setting it is the request that
    // places the frame.
    EXPECT_EQ(Script::Get(Item(frame), kReplacement).value, hs::ScriptData::Int32(static_cast<hs::int32>(frame)))
        << "'Vyaj' reads the item's UID";
}

TEST_F(ImgTagScriptProviderTest, BinaryIdIsQueuedAndStoredOnlyWhenTheProcessorRuns)
{
    const hs::UID frame = AddFrame();
    // Stored directly, past the queue, so that 9 is a known value to find unchanged while 31 is
    // still waiting.
    KelPageItem(Ref(frame)).SetBinaryId(9);
    ASSERT_EQ(Script::Set(Item(frame), {{kBinaryId, hs::ScriptData::Int32(0)}}).code, hs::kSuccess);
    EXPECT_FALSE(ZelDPlaceProcessor::GetInstance().HasPending()) << "0 does nothing";

    ASSERT_EQ(Script::Set(Item(frame), {{kBinaryId, hs::ScriptData::Int32(31)}}).code, hs::kSuccess);
    EXPECT_TRUE(ZelDPlaceProcessor::GetInstance().HasPending());
    EXPECT_EQ(Script::Get(Item(frame), kBinaryId).value, hs::ScriptData::Int32(9)) << "unchanged until the processor runs";
    // The type is checked when the property is set, not later when the queue is processed.
    EXPECT_EQ(Script::Set(Item(frame), {{kBinaryId, Str("31")}}).code, hs::kScriptDataAccessError);
}

TEST_F(ImgTagScriptProviderTest, ReplacementQueuesOrPlacesTheFrameAndRunsOneCommandPerEi)
{
    // What the provider queues and runs: the document observer, which would take the placed frames
    // of each command and refuse these unconfigured EI types, is detached.
    DetachDocObserver(Builder().GetDocument());
    const hs::UID first = AddFrame();
    const hs::UID second = AddFrame();
    const hs::UID third = AddFrame();
    // Puts the replacement property in front of the carried ones and sends them all in one
    // request, since the provider takes the EI id and type from the properties that come with it.
    auto replace = [&](hs::UID frame, hs::ScriptData own, std::vector<std::pair<hs::ScriptID, hs::ScriptData>> carried) {
        carried.insert(carried.begin(), {kReplacement, own});
        return Script::Set(Item(frame), carried).code;
    };
    ZelDPlaceProcessor& processor = ZelDPlaceProcessor::GetInstance();
    // The rows share one document and run in order, so placedUnder40 and commands are running
    // totals. "same EI again", for example, expects the first frame that "new EI" placed and still
    // one command.
    const struct {
        const char* name;
        hs::UID frame;
        hs::ScriptData own;
        std::vector<std::pair<hs::ScriptID, hs::ScriptData>> carried;
        hs::ErrorCode result;
        // True for EI 0 and for type 100, which leave work in the processor's queue in place of
        // putting the frame under an EI.
        bool documentQueued;
        std::vector<hs::UID> placedUnder40;
        std::size_t commands;
    } rows[] = {
        {"EI 0", first, hs::ScriptData::Int32(0), {{kEiId, hs::ScriptData::Int32(0)}, {kEiType, hs::ScriptData::Int32(101)}},
         hs::kSuccess, true, {}, 0},
        {"type 100", first, hs::ScriptData::Int32(0), {{kEiId, hs::ScriptData::Int32(40)}, {kEiType, hs::ScriptData::Int32(100)}},
         hs::kSuccess, true, {}, 0},
        {"missing type", first, hs::ScriptData::Int32(0), {{kEiId, hs::ScriptData::Int32(40)}}, hs::kSuccess, false, {}, 0},
        {"type not a number", first, hs::ScriptData::Int32(0), {{kEiId, hs::ScriptData::Int32(40)}, {kEiType, Str("101")}},
         hs::kSuccess, false, {}, 0},
        {"own value not an int32", first, Str("1"), {{kEiId, hs::ScriptData::Int32(40)}, {kEiType, hs::ScriptData::Int32(101)}},
         hs::kScriptDataAccessError, false, {}, 0},
        {"new EI", first, hs::ScriptData::Int32(0), {{kEiId, hs::ScriptData::Int32(40)}, {kEiType, hs::ScriptData::Int32(101)}},
         hs::kSuccess, false, {first}, 1},
        {"same EI again", second, hs::ScriptData::Int32(0), {{kEiId, hs::ScriptData::Int32(40)}, {kEiType, hs::ScriptData::Int32(101)}},
         hs::kSuccess, false, {first, second}, 1},
        {"another EI", third, hs::ScriptData::Int32(0), {{kEiId, hs::ScriptData::Int32(41)}, {kEiType, hs::ScriptData::Int32(102)}},
         hs::kSuccess, false, {first, second}, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Empties what the row before left, as "EI 0" and "type 100" do, so that HasPending speaks
        // for this row only.
        processor.ProcessPending();
        // A missing or non-numeric type still answers success and just places nothing; only a
        // wrong value of the replacement property itself is an error.
        EXPECT_EQ(replace(row.frame, row.own, row.carried), row.result);
        EXPECT_EQ(processor.HasPending(), row.documentQueued);
        EXPECT_EQ(processor.GetPlacedFrames(Builder().GetDocument(), 40).GetUIDs(), row.placedUnder40);
        // The total goes to 1 with EI 40, stays at 1 when the second frame joins it, and goes to 2
        // with EI 41.
        EXPECT_EQ(NewEiCommands(), row.commands);
    }
    // The table only checks EI 40, so the frame placed under the other EI is checked here.
    EXPECT_EQ(processor.GetPlacedFrames(Builder().GetDocument(), 41).GetUIDs(), std::vector<hs::UID>{third});
}

} // namespace img_tag_script_provider_test
