// The text selection suite on a fixture story with two tagged runs, through the abstract suite as
// the palettes and menu actions call it; the tag utilities are the recording fake, which reports
// the runs that the story's character strand carries.

#include "SelectionSuiteFixture.h"

#include "common/VyXMLChConv.h"

#include "commonZi/KelTagInfo.h"
#include "commonZi/KelTextFormatData.h"
#include "commonclient/Content/KelXMLContent.h"
#include "commonZi/ZiPageItem.h"
#include "host/journal/Journal.h"
#include "host/commands/ErrorUtils.h"
#include "host/documents/IDocument.h"
#include "host/journal/Journal.h"
#include "host/journal/PlugInCall.h"
#include "host/text/AttributeBossList.h"
#include "host/text/IAttributeStrand.h"
#include "host/text/ITextModel.h"
#include "host/text/RangeData.h"
#include "host/text/TextIDs.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMProcessingInstruction.hpp>

#include <memory>
#include <stdexcept>

namespace textsuitetest
{
namespace
{

// A tagged run as the tag utilities report it.
struct TagRun {
    // Offsets are half-open: the run covers index start up to but not including end, so index 4
    // belongs to "body" and no longer to "head".
    hs::int32 start;
    hs::int32 end;
    const char* name;
    // Served as the tag's first value and expected back as the record's index.
    hs::int32 node;
    // Served as the tag's third value and expected back as the record's object id; the second
    // value is 6 for both runs and comes back as the object type.
    hs::int32 contentId;
};

// "aaaabbbbcccc": two runs of editorial-item nodes, then untagged text.
const std::vector<TagRun> kRuns = {{0, 4, "head", 1, 100}, {4, 8, "body", 2, 200}};

// Keeps the tagged story and the fake's answers in step: the constructor tags the text and
// installs the query hook, the tests select text and call the suite, and the fake's recorded calls
// show what the suite asked for.
class TextSuiteTest : public SelectionSuiteFixture
{
protected:
    TextSuiteTest()
    {
        frame_ = text_.AddTextFrame(builder_.GetSpreads().front(), {0, 0, 300, 200});
        story_ = text_.StoryOf(frame_);
        text_.Insert(story_, 0, "aaaabbbbcccc");
        // The text has to be in the story already, since the attributes go onto existing
        // characters. tags_ is filled in the order of kRuns because the hook below uses one index
        // for both.
        for (const TagRun& run : kRuns) {
            hs::InterfacePtr<IVyKelDataTagTextAttr> tag(hs::CreateObject2<IVyKelDataTagTextAttr>(kTagAttributeClass));
            auto* fake = static_cast<FakeVyKelDataTagTextAttr*>(tag.get());
            fake->getNameAnswer = hs::PMString(run.name);
            fake->getValue1Answer = run.node;
            fake->getValue2Answer = 6;
            fake->getValue3Answer = run.contentId;
            // Takes a length, not an end: the run {4, 8} is applied as start 4, length 4.
            text_.ApplyAttribute(story_, run.start, run.end - run.start, tag.get());
            tags_.push_back(tag);
        }
        // The flag is read at query time, so a test can turn the throwing on after the fixture is
        // built.
        tagUtils_->queryTagAtHook = [this](hs::int32 index, hs::RangeData& range) -> IVyKelDataTagTextAttr* {
            if (throwInQuery_)
                throw std::runtime_error("tag utilities broke");
            for (std::size_t i = 0; i < kRuns.size(); ++i) {
                if (index >= kRuns[i].start && index < kRuns[i].end) {
                    range = hs::RangeData(kRuns[i].start, kRuns[i].end);
                    // The added reference is the caller's to release; tags_ keeps its own, so the
                    // same tag can be answered repeatedly.
                    tags_[i]->AddRef();
                    return tags_[i].get();
                }
            }
            return nullptr;
        };
    }

    // A failed ASSERT leaves only this helper; the calling test still runs on, with the failure
    // recorded.
    void SelectText(hs::int32 start, hs::int32 end) { ASSERT_TRUE(hs::SetTextSelection(Ref(story_), start, end)); }

    // The ranges the tag utilities were asked to untag, as "start+length".
    std::vector<std::string> Removed()
    {
        std::vector<std::string> removed;
        // With the 1 passed here, entry 0 is the start and entry 1 the length, so the run {4, 8}
        // reads "4+4".
        for (const auto& arguments : CallsOf(*tagUtils_, "RemoveTagAttribute", 1))
            removed.push_back(arguments.at(0) + "+" + arguments.at(1));
        return removed;
    }

    hs::UID frame_ = hs::kInvalidUID;
    hs::UID story_ = hs::kInvalidUID;
    std::vector<hs::InterfacePtr<IVyKelDataTagTextAttr>> tags_;
    bool throwInQuery_ = false;
};

// "has multiple index type id name" of the record.
std::string Text(const KelTagInfo& info)
{
    // Narrows character by character, which is enough for the ASCII names used here.
    const std::string name(info.GetName().begin(), info.GetName().end());
    return std::to_string(info.HasTag()) + " " + std::to_string(info.HasMultipleTags()) + " " +
           std::to_string(info.GetIndex()) + " " + std::to_string(info.GetObjectType()) + " " +
           std::to_string(info.GetObjectId()) + " " + name;
}

struct TagRow {
    const char* name;
    hs::int32 start;
    hs::int32 end;
    const char* info;                  // the record after GetSelectionTagInfo, from "kept" and all set
    std::vector<std::string> removed;  // by CheckSelectionTagRuns
};

class TextTagTableTest : public TextSuiteTest, public ::testing::WithParamInterface<TagRow>
{
};

TEST_P(TextTagTableTest, ReadsAndRemovesTheTagsOfTheSelection)
{
    const TagRow& row = GetParam();
    SelectText(row.start, row.end);
    // Every field starts with a value that a row can tell from a fresh one. "0 0 0 0 0 kept" thus
    // proves that the suite clears the flags and numbers but leaves the name, while a range over
    // two runs empties the name.
    KelTagInfo info;
    info.SetName(L"kept");
    info.SetHasTag(true);
    info.SetHasMultipleTags(true);
    info.SetIndex(9);
    info.SetObjectType(9);
    info.SetObjectId(9);
    EXPECT_EQ(TextSuite()->GetSelectionTagInfo(info), 0);
    EXPECT_EQ(Text(info), row.info);

    EXPECT_EQ(TextSuite()->CheckSelectionTagRuns(), 0);
    // The fake records from the start of the test, so this also shows that reading the record
    // above removed nothing.
    EXPECT_EQ(Removed(), row.removed);
    EXPECT_EQ(CallsOf(*tagUtils_, "UpdateContent").size(), row.removed.size()) << "each removed run's node updated";
    EXPECT_EQ(hs::ErrorUtils::PMGetGlobalErrorCode(), 0);
}

// A caret at 4 reports "head", although the hook answers "body" for index 4: the run before the
// caret counts. Removal needs a caret strictly inside a run, or a range; the range 2 to 6 touches
// both runs only in part, yet both are removed whole.
INSTANTIATE_TEST_SUITE_P(
    Rows, TextTagTableTest,
    ::testing::Values(TagRow{"CaretAtZero", 0, 0, "0 0 0 0 0 kept", {}},
                      TagRow{"CaretInsideRun", 2, 2, "1 0 1 6 100 head", {"0+4"}},
                      TagRow{"CaretAtRunStart", 4, 4, "1 0 1 6 100 head", {}},
                      TagRow{"CaretAfterRunBeforeUntagged", 8, 8, "1 0 2 6 200 body", {}},
                      TagRow{"RangeOverBothRuns", 2, 6, "1 1 1 6 100 ", {"0+4", "4+4"}},
                      TagRow{"RangeOfUntaggedText", 9, 11, "0 0 0 0 0 kept", {}}),
    [](const ::testing::TestParamInfo<TagRow>& info) { return std::string(info.param.name); });

TEST_F(TextSuiteTest, AFailedRemovalStopsAndFailsTheSequence)
{
    // Touches both runs, so a sequence that went on after the failure would also record "4+4".
    SelectText(1, 7);
    tagUtils_->removeTagAttributeAnswer = hs::kFailure;
    EXPECT_EQ(TextSuite()->CheckSelectionTagRuns(), 1);
    EXPECT_EQ(hs::ErrorUtils::PMGetGlobalErrorCode(), 1);
    EXPECT_EQ(Removed(), (std::vector<std::string>{"0+4"}));
}

TEST_F(TextSuiteTest, TaggingNeedsARangeAndATag)
{
    SelectText(3, 3);
    EXPECT_EQ(TextSuite()->IsCaret(), 1);
    EXPECT_EQ(TextSuite()->ApplyTagToSelection(tags_[0].get()), 1);
    EXPECT_EQ(hs::ErrorUtils::PMGetGlobalErrorCode(), 1) << "the sequence fails";
    EXPECT_TRUE(CallsOf(*tagUtils_, "ApplyTagAttribute").empty());

    // The refused call left the global error set; it is cleared so that the next call starts
    // without it.
    hs::ErrorUtils::PMSetGlobalErrorCode(hs::kSuccess);
    SelectText(2, 10);
    EXPECT_EQ(TextSuite()->IsCaret(), 0);
    EXPECT_EQ(TextSuite()->ApplyTagToSelection(nullptr), 1);
    EXPECT_TRUE(CallsOf(*tagUtils_, "ApplyTagAttribute").empty());
    hs::ErrorUtils::PMSetGlobalErrorCode(hs::kSuccess);
    EXPECT_EQ(TextSuite()->ApplyTagToSelection(tags_[1].get()), 0);
    using Calls = std::vector<std::vector<std::string>>;
    // The count covers the whole test, so the caret and the null tag added no call. The selection
    // 2 to 10 arrives as start 2, length 8.
    EXPECT_EQ(CallsOf(*tagUtils_, "ApplyTagAttribute", 1).size(), 1u);
    EXPECT_EQ(CallsOf(*tagUtils_, "ApplyTagAttribute", 1).at(0).at(0), "2");
    EXPECT_EQ(CallsOf(*tagUtils_, "ApplyTagAttribute", 1).at(0).at(1), "8");

    tagUtils_->rangeHasTagsAnswer = true;
    EXPECT_EQ(TextSuite()->SelectionHasTags(), 1);
    EXPECT_EQ(CallsOf(*tagUtils_, "RangeHasTags", 1), (Calls{{"2", "8"}}));
    EXPECT_TRUE(TextSuite()->HasTextSelection());
    EXPECT_EQ(TextSuite()->InsertInsertionPointAtSelection(17), 0);
    EXPECT_EQ(CallsOf(*tagUtils_, "InsertInsertionPoint", 1), (Calls{{"2", "17"}}));
}

TEST_F(TextSuiteTest, TheCaretStateFollowsTheStorysEditLock)
{
    SelectText(5, 5);
    EXPECT_TRUE(TextSuite()->CheckCaretState());
    // The lock is set through the frame, while the caret stands in the frame's story.
    ZiPageItem(Ref(frame_)).SetEditLocked(true);
    EXPECT_FALSE(TextSuite()->CheckCaretState());
    ZiPageItem(Ref(frame_)).SetEditLocked(false);
    EXPECT_TRUE(TextSuite()->CheckCaretState());
    // The lock is off again here, so the refusal comes from the range alone.
    SelectText(5, 6);
    EXPECT_FALSE(TextSuite()->CheckCaretState()) << "a range";
}

TEST_F(TextSuiteTest, ASelectionThroughThreeFramesAnswersTheThreadsFirstFrame)
{
    const hs::UID spread = builder_.GetSpreads().front();
    const hs::UID first = text_.AddTextFrame(spread, {0, 300, 40, 315});
    const hs::UID story = text_.StoryOf(first);
    const hs::UID second = text_.AddTextFrame(spread, {50, 300, 90, 315}, story);
    text_.AddTextFrame(spread, {100, 300, 140, 315}, story);
    text_.Insert(story, 0, std::string(30, 'x'));
    ASSERT_TRUE(hs::SetTextSelection(Ref(story), 0, 30));

    // Starts out as the second frame, so an argument left untouched could not pass for the first.
    hs::UIDRef frame(DataBase(), second);
    EXPECT_EQ(TextSuite()->GetSelectionFrames(frame), 0);
    EXPECT_EQ(frame.GetUID(), first);

    ASSERT_TRUE(hs::SetTextSelection(Ref(story_), 1, 2));
    frame = Ref(second);
    EXPECT_EQ(TextSuite()->GetSelectionFrames(frame), 0);
    EXPECT_EQ(frame.GetUID(), frame_) << "one frame";
}

TEST_F(TextSuiteTest, ThrowingTagUtilitiesLeaveOneErrorLineAndFailure)
{
    SelectText(2, 2);
    throwInQuery_ = true;
    // Starts as success, so the 1 below must have been returned by the suite after it caught the
    // exception itself.
    hs::ErrorCode result = hs::kSuccess;
    EXPECT_TRUE(hs::CallPlugIn("test", [&] { result = TextSuite()->CheckSelectionTagRuns(); }));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(hs::ErrorUtils::PMGetGlobalErrorCode(), 1);
    EXPECT_EQ(CountErrorLines(), 1u);
    EXPECT_EQ(host_.GetJournal().Count("exception"), 0u) << "nothing reaches the host's guard";
}

TEST_F(TextSuiteTest, TheSelectedTextIsWrittenUnderTheElement)
{
    const std::unique_ptr<XERCES_CPP_NAMESPACE::DOMDocument> xml = NewXmlDocument();
    XERCES_CPP_NAMESPACE::DOMElement* node = xml->getDocumentElement();
    KelXMLContent content(6, 4242, 0);

    // Crosses the end of a run: "bb" is tagged, "cc" is not, and both must arrive in order.
    SelectText(6, 10);
    EXPECT_EQ(TextSuite()->PlaceContentInSelection(xml.get(), node, &content), 0);
    EXPECT_EQ(std::u16string(node->getTextContent()), u"bbcc");
    EXPECT_EQ(TextSuite()->PlaceContentInSelection(xml.get(), nullptr, &content), 1);
}

class InsertTextTest : public TextSuiteTest, public ::testing::WithParamInterface<bool>
{
};

// The story's text and, per character, whether the paragraph and character strands carry overrides.
TEST_P(InsertTextTest, PendingCharactersAndTheStyleGoInAtTheSelection)
{
    const bool skipAttributes = GetParam();
    const std::unique_ptr<XERCES_CPP_NAMESPACE::DOMDocument> xml = NewXmlDocument();
    // Collects the instructions first; the insertion then takes the pending em space and the style
    // from it.
    KelTextFormatData reader(hs::InterfacePtr<hs::IDocument>(builder_.GetDocument(), hs::IID_IDOCUMENT).get());
    for (const auto& [target, data] : std::vector<std::pair<std::wstring, std::wstring>>{
             {L"EMSPACE", L""}, {L"PALIGN", L"center"}, {L"CFONTSIZE", L"14"}})
        reader.HandleInstruction(
            xml->createProcessingInstruction(VyXMLChConv(target).GetXMLCh(), VyXMLChConv(data).GetXMLCh()));
    // Position 12 is the end of the text, just before the story's final character.
    SelectText(12, 12);
    // Drops the commands of the set-up, so that only those of the insertion are counted.
    host_.GetJournal().Clear();

    EXPECT_EQ(TextSuite()->InsertTextAtSelection(hs::WideString(L"dd"), reader, skipAttributes), 0);
    const hs::InterfacePtr<hs::ITextModel> model = text_.Model(story_);
    std::vector<std::string> begun;
    for (const std::string& line : host_.GetJournal().Texts("command")) {
        // Keeps "begin" and the word after it; the search starts at 6, just past "begin ".
        if (line.rfind("begin ", 0) == 0)
            begun.push_back(line.substr(0, line.find(' ', 6)));
    }
    EXPECT_EQ(begun.size(), skipAttributes ? 1u : 3u) << "insert, then paragraph and character attributes";
    const hs::InterfacePtr<hs::IAttributeStrand> characters(
        static_cast<hs::IAttributeStrand*>(model->QueryStrand(hs::kCharAttrStrandBoss, hs::IID_IATTRIBUTESTRAND)));
    // The em space lands at 12 and "dd" at 13 and 14, so 13 is the first inserted letter.
    const auto overrides = characters->GetLocalOverrides(13);
    EXPECT_EQ(overrides && overrides->CountBosses() > 0, !skipAttributes);
    // Twelve letters and the final character make 13; the em space and "dd" add 3, whether or not
    // attributes are skipped.
    EXPECT_EQ(model->TotalLength(), 16) << "U+2003 and dd before the final character";
}

INSTANTIATE_TEST_SUITE_P(SkipAttributes, InsertTextTest, ::testing::Bool());

} // namespace
} // namespace textsuitetest
