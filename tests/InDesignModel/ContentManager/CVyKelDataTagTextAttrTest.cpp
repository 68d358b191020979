// The content tag and the insertion-point marker as text attributes of a stand-in story: stored
// values, equality, the host's run comparison, and the legacy insertion-point text.

#include "InDesignModel/ContentManager/CVyKelDataTagTextAttr.h"
#include "InDesignModel/ContentManager/ZelInsPointInstruction.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IVyKelDataTagTextAttr.h"
#include "InDesignModel/Interfaces/IZelInsPointDataAttr.h"
#include "../Core/ModelDocumentFixture.h"
#include "host/base/HostConstants.h"
#include "host/objects/ObjectModel.h"
#include "host/streams/IPMStream.h"
#include "host/streams/StreamUtil.h"
#include "host/testing/TextBuilder.h"
#include "host/journal/Journal.h"
#include "host/text/AttributeBossList.h"
#include "host/text/AttributeReports.h"
#include "host/text/IAttrReport.h"
#include "host/text/IDrawingStyle.h"
#include "host/text/IAttributeStrand.h"
#include "host/text/ITextModel.h"
#include "host/text/TextIDs.h"

#include <memory>
#include <string>

namespace tag_attribute_test
{

// Creates a tag attribute and fills it one of two ways: Set covers the name and values 1 to 3,
// while a v4 other than 0 sends all of it through a hand-written stream and ReadWrite. With v4
// left at 0, value 4 stays as the new object has it. A failed creation comes back as an empty
// pointer.
hs::InterfacePtr<IVyKelDataTagTextAttr> Tag(const char* name, hs::int32 v1, hs::int32 v2, hs::int32 v3, hs::int32 v4 = 0)
{
    hs::InterfacePtr<IVyKelDataTagTextAttr> tag(
        static_cast<IVyKelDataTagTextAttr*>(hs::CreateObject(kVyKelDataTagTextAttrBoss, IVyKelDataTagTextAttr::kDefaultIID)));
    if (!tag)
        return tag;
    if (v4 != 0) {
        // Value 4 only ever comes from stored data.
        const hs::InterfacePtr<hs::IPMStream> out(hs::StreamUtil::CreateMemoryStreamWrite());
        hs::PMString text(name);
        // The order, name first and then values 1 to 4 as 32-bit integers, has to match what
        // ReadWrite expects. A change to the stored form must be made here too.
        out->XferString(text);
        for (hs::int32 value : {v1, v2, v3, v4})
            out->XferInt32(value);
        const hs::InterfacePtr<hs::IPMStream> in(hs::StreamUtil::CreateMemoryStreamRead(hs::StreamUtil::GetWrittenBytes(out.get())));
        // The static cast is unchecked, so it holds only while this boss supplies the interface
        // with CVyKelDataTagTextAttr.
        static_cast<CVyKelDataTagTextAttr*>(tag.get())->ReadWrite(in.get(), kCVyKelDataTagTextAttrImpl);
    } else {
        tag->Set(hs::PMString(name), v1, v2, v3);
    }
    return tag;
}

// Creates an insertion-point marker carrying the id, or answers an empty pointer when creation
// fails. Zero and negative ids are passed on as they are, which the adornment test relies on.
hs::InterfacePtr<IZelInsPointDataAttr> Marker(hs::int32 id)
{
    hs::InterfacePtr<IZelInsPointDataAttr> marker(
        static_cast<IZelInsPointDataAttr*>(hs::CreateObject(kZelInsPointAttrBoss, IZelInsPointDataAttr::kDefaultIID)));
    if (marker)
        marker->SetId(id);
    return marker;
}

// Joins the name and the four values with single spaces, so that one comparison such as "headline
// 3 6 1200 77" covers them all and a failure prints them all.
std::string Values(const IVyKelDataTagTextAttr& tag)
{
    return tag.GetName().GetUTF8String() + " " + std::to_string(tag.GetValue1()) + " " + std::to_string(tag.GetValue2()) +
           " " + std::to_string(tag.GetValue3()) + " " + std::to_string(tag.GetValue4());
}

// Adds to the model document a string table and two ways of looking at an attribute: the
// adornments its report produces, read from the journal, and the overrides stored at a character
// of a story.
class TagAttributeTest : public ModelDocumentFixture
{
protected:
    // The test plug-in stands in for the user-interface plug-in's string table.
    void AddTestClasses(hs::PlugInResources& resources) override
    {
        resources.id = hs::PluginID(0x186200);
        // AppendDescription is expected to find "Content tag" through this entry, so the text here
        // and the one in the description test go together.
        resources.strings = {{"0x186200kKelAttrDescrStringKey", "Content tag"}};
    }
    // The adornments the attribute's report adds to a new drawing style, as the journal shows them.
    std::vector<std::string> Adornments(const hs::IPMUnknown* attribute)
    {
        // Without clearing first, adornments from an earlier call would still be in the journal,
        // and a row that expects none would fail.
        Host().GetJournal().Clear();
        const hs::InterfacePtr<hs::IDrawingStyle> style = hs::NewDrawingStyle();
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        EXPECT_TRUE(hs::ReportAttribute(attribute, style.get()));
        return Host().GetJournal().Texts("text-adornment");
    }

    // Answers the character attribute overrides at the index. Callers that care about the run also
    // pass pointers for its length and start; the others leave them null.
    std::shared_ptr<const hs::AttributeBossList> Overrides(hs::UID story, hs::int32 index, hs::int32* length = nullptr,
                                                           hs::int32* start = nullptr)
    {
        const hs::InterfacePtr<hs::IAttributeStrand> strand(static_cast<hs::IAttributeStrand*>(
            hs::TextBuilder(Builder()).Model(story)->QueryStrand(hs::kCharAttrStrandBoss, hs::IID_IATTRIBUTESTRAND)));
        return strand->GetLocalOverrides(index, length, start);
    }
};

// Value 4 is given as 77, so the tag is filled from a stream and all four stored values are
// distinct. A value lost or swapped on the way would show in the text.
TEST_F(TagAttributeTest, ATagKeepsEveryValueThroughSaveAndReopen)
{
    hs::TextBuilder text(Builder());
    const hs::UID story = text.AddStory("tagged text");
    const hs::InterfacePtr<IVyKelDataTagTextAttr> tag = Tag("headline", 3, 6, 1200, 77);
    ASSERT_TRUE(tag);
    EXPECT_EQ(Values(*tag), "headline 3 6 1200 77");
    // Covers characters 0 to 5, the word "tagged". Index 2 below lies inside the run, and index 7,
    // the first letter of "text", lies outside it.
    text.ApplyAttribute(story, 0, 6, tag.get());

    // The story is found again by its UID. Overrides makes a new TextBuilder on each call, so it
    // does not depend on the one used before the document closed.
    SaveCloseReopen();
    const auto list = Overrides(story, 2);
    ASSERT_TRUE(list);
    const hs::InterfacePtr<IVyKelDataTagTextAttr> read(
        static_cast<IVyKelDataTagTextAttr*>(list->QueryByClassID(kVyKelDataTagTextAttrBoss, IVyKelDataTagTextAttr::kDefaultIID)));
    ASSERT_TRUE(read);
    EXPECT_EQ(Values(*read), "headline 3 6 1200 77");
    EXPECT_FALSE(Overrides(story, 7)->ContainsAttribute(kVyKelDataTagTextAttrBoss));
}

// Two comparisons with different rules: IsEqual passes over the name and value 4, whereas the
// host's ContainsExact tells apart two tags that differ only in name.
TEST_F(TagAttributeTest, IsEqualComparesValuesOneToThreeAndTheHostComparesEverything)
{
    const hs::InterfacePtr<IVyKelDataTagTextAttr> base = Tag("a", 1, 6, 9);
    const struct {
        const char* name;
        hs::InterfacePtr<IVyKelDataTagTextAttr> other;
        bool equal;
    } rows[] = {
        {"names differ", Tag("b", 1, 6, 9), true},
        {"value 1 differs", Tag("a", 2, 6, 9), false},
        {"value 2 differs", Tag("a", 1, 0, 9), false},
        {"value 3 differs", Tag("a", 1, 6, 8), false},
        {"value 4 differs", Tag("a", 1, 6, 9, 5), true},
    };
    // Each pair is compared both ways round, so the answer may not depend on which tag is asked.
    for (const auto& row : rows) {
        EXPECT_EQ(base->IsEqual(row.other.get()), row.equal) << row.name;
        EXPECT_EQ(row.other->IsEqual(base.get()), row.equal) << row.name;
    }
    EXPECT_FALSE(base->IsEqual(nullptr));

    hs::AttributeBossList list;
    list.ApplyAttribute(base.get());
    EXPECT_FALSE(list.ContainsExact(DataBase(), Tag("b", 1, 6, 9).get(), kVyKelDataTagTextAttrBoss))
        << "the host's run comparison sees the name";
    // The tag passed here is another object with the same contents, so the match has to come from
    // the values and not from identity.
    EXPECT_TRUE(list.ContainsExact(DataBase(), Tag("a", 1, 6, 9).get(), kVyKelDataTagTextAttrBoss));
}

TEST_F(TagAttributeTest, SetKeepsValueFourAndCopesWithItsOwnName)
{
    const hs::InterfacePtr<IVyKelDataTagTextAttr> tag = Tag("title", 1, 2, 3, 44);
    const hs::PMString held = tag->GetName();
    tag->Set(held, 4, 5, 6);
    // Set has no argument for value 4, so the 44 that came from the stream must survive it.
    EXPECT_EQ(Values(*tag), "title 4 5 6 44");
}

TEST_F(TagAttributeTest, AdjacentMarkersKeepTheirIdsAsTwoRunsThroughSaveAndReopen)
{
    hs::TextBuilder text(Builder());
    // Each EF BB BF is one U+FEFF character in UTF-8, so the markers stand at indices 2 and 3. The
    // literal is split before "cd" because c and d are hex digits and would otherwise be read as
    // part of the last escape.
    const hs::UID story = text.AddStory("ab\xEF\xBB\xBF\xEF\xBB\xBF" "cd");
    text.ApplyAttribute(story, 2, 1, Marker(5).get());
    text.ApplyAttribute(story, 3, 1, Marker(9).get());

    SaveCloseReopen();
    for (const auto& [index, id] : {std::pair{2, 5}, std::pair{3, 9}}) {
        hs::int32 length = 0;
        hs::int32 start = 0;
        const auto list = Overrides(story, index, &length, &start);
        ASSERT_TRUE(list) << index;
        // Had the two neighbours been merged, index 3 would report a run starting at 2 with length
        // 2. Different ids must keep them apart.
        EXPECT_EQ(start, index) << "a run of its own";
        EXPECT_EQ(length, 1) << index;
        const hs::InterfacePtr<IZelInsPointDataAttr> marker(
            static_cast<IZelInsPointDataAttr*>(list->QueryByClassID(kZelInsPointAttrBoss, IZelInsPointDataAttr::kDefaultIID)));
        ASSERT_TRUE(marker) << index;
        EXPECT_EQ(marker->GetId(), id);
    }
}

TEST_F(TagAttributeTest, ReportsAnswerTheirConstantsAndAdornOnlyPositiveIds)
{
    using Strings = std::vector<std::string>;
    // For a tag the id is value 1. Ids 0 and below give no adornment, 1 and 7 give one, so the
    // boundary lies between 0 and 1. Each row takes its own reference, since the temporary pointer
    // from Tag or Marker goes once its row is built.
    const struct {
        const char* name;
        hs::InterfacePtr<hs::IPMUnknown> attribute;
        Strings adornments;
    } rows[] = {
        {"tag with node id -1", hs::InterfacePtr<hs::IPMUnknown>(Tag("t", -1, 6, 9).get(), hs::IID_IBOSS), {}},
        {"tag with node id 0", hs::InterfacePtr<hs::IPMUnknown>(Tag("t", 0, 6, 9).get(), hs::IID_IBOSS), {}},
        {"tag with node id 1", hs::InterfacePtr<hs::IPMUnknown>(Tag("t", 1, 6, 9).get(), hs::IID_IBOSS), {"0xC1A09 0x18620A 0"}},
        {"marker with id 0", hs::InterfacePtr<hs::IPMUnknown>(Marker(0).get(), hs::IID_IBOSS), {}},
        {"marker with id -3", hs::InterfacePtr<hs::IPMUnknown>(Marker(-3).get(), hs::IID_IBOSS), {}},
        {"marker with id 7", hs::InterfacePtr<hs::IPMUnknown>(Marker(7).get(), hs::IID_IBOSS), {"0xC1A5B 0x18625D 0"}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Adornments(row.attribute.get()), row.adornments) << row.name;

    const hs::InterfacePtr<hs::IAttrReport> tag(Tag("t", 1, 6, 9).get(), hs::IAttrReport::kDefaultIID);
    const hs::InterfacePtr<hs::IAttrReport> marker(Marker(7).get(), hs::IAttrReport::kDefaultIID);
    ASSERT_TRUE(tag && marker);
    // Gathers the constant answers as text in a fixed order: 3, 4, 5, 6, 7, 11, 12.
    const auto answers = [](const hs::IAttrReport& r) {
        return Strings{std::to_string(r.Answer3()), std::to_string(r.Answer4()), std::to_string(r.Answer5()),
                       std::to_string(r.Answer6()), std::to_string(r.Answer7()), std::to_string(r.Answer11()),
                       std::to_string(r.Answer12())};
    };
    // The two reports differ in one place, the fifth: Answer7 is 2 for the tag and 0 for the
    // marker.
    EXPECT_EQ(answers(*tag), (Strings{"0", "1", "0", "0", "2", "1", "0"}));
    EXPECT_EQ(answers(*marker), (Strings{"0", "1", "0", "0", "0", "1", "0"}));
    // Both calls must return without using the null style; getting past them is the whole check.
    tag->AddAdornment(nullptr, nullptr);
    marker->AddAdornment(nullptr, nullptr);
    SUCCEED() << "no drawing style, nothing to add to";
}

TEST_F(TagAttributeTest, DescriptionsAndComposedRuns)
{
    const hs::InterfacePtr<hs::IAttrReport> tag(Tag("t", 1, 6, 9).get(), hs::IAttrReport::kDefaultIID);
    hs::PMString description("Attributes: ");
    // Marks the text as literal, so that it is not looked up as a string key.
    description.SetTranslatable(hs::kFalse);
    tag->AppendDescription(description);
    EXPECT_EQ(description.GetUTF8String(), "Attributes: Content tag");
    const hs::InterfacePtr<hs::IAttrReport> marker(Marker(7).get(), hs::IAttrReport::kDefaultIID);
    marker->AppendDescription(description);
    EXPECT_EQ(description.GetUTF8String(), "Attributes: Content tag") << "the marker adds nothing";

    hs::TextBuilder text(Builder());
    // Five characters: "ab" is tagged, the U+FEFF at index 2 is marked and "cd" has neither, which
    // gives the three runs checked below in that order.
    const hs::UID story = text.AddStory("ab\xEF\xBB\xBF" "cd");
    text.ApplyAttribute(story, 0, 2, Tag("t", 4, 6, 9).get());
    text.ApplyAttribute(story, 2, 1, Marker(12).get());
    const std::vector<hs::RunAdornments> runs = hs::ComposeRunAdornments(text.Model(story).get(), 0, 5);
    // Stops the test before the indexing below could run past the end of a shorter list.
    ASSERT_GE(runs.size(), 3u);
    using Adornments = std::vector<hs::IDrawingStyle::Adornment>;
    const Adornments tagged = {{kVyKelDataTagTextAttrBoss, kVyKelTagAdornmentBoss, 0}};
    const Adornments marked = {{kZelInsPointAttrBoss, kZelInsPointAdornmentBoss, 0}};
    EXPECT_EQ(runs[0].adornments, tagged);
    EXPECT_EQ(runs[1].adornments, marked);
    EXPECT_TRUE(runs[2].adornments.empty());
}

TEST(ZelInsPointInstructionTest, ParsesTheLegacyTextForm)
{
    const std::wstring prefix = L"<@VyLEI@>";
    // The last character is dropped whatever it is: "42x" gives 42, but "42" gives only 4. Spaces
    // around the number are accepted. No digits, a stray letter before the last character, a wrong
    // prefix or a number too big for 32 bits leaves both fields at 0.
    const struct {
        std::wstring text;
        int isInsertionPoint;
        int id;
    } rows[] = {
        {prefix + L"42\r", 1, 42},
        {prefix + L"42x", 1, 42},
        {prefix + L"42", 1, 4},
        {prefix + L"\r", 0, 0},
        {prefix, 0, 0},
        {prefix + L"4x\r", 0, 0},
        {prefix + L" 42 \r", 1, 42},
        {L"<@VyLEI@", 0, 0},
        {L"<@VyLEX@>42\r", 0, 0},
        {L"", 0, 0},
        {prefix + L"99999999999\r", 0, 0},
    };
    for (const auto& row : rows) {
        ZelInsPointInstruction record;
        // Starting from 7 shows that InitInsPointInstruction really clears both fields, and that a
        // refused text leaves them at 0.
        record.isInsertionPoint = 7;
        record.id = 7;
        InitInsPointInstruction(record);
        EXPECT_EQ(record.isInsertionPoint, 0);
        EXPECT_EQ(record.id, 0);
        ParseInsPointInstruction(hs::WideString(row.text), record);
        EXPECT_EQ(record.isInsertionPoint, row.isInsertionPoint) << std::string(row.text.begin(), row.text.end());
        EXPECT_EQ(record.id, row.id) << std::string(row.text.begin(), row.text.end());
    }
}

} // namespace tag_attribute_test
