// Walking the content-tagged runs of a story and re-tagging frames and their text, against the
// recording tag utilities: a story whose runs the tag utilities describe, and frames with records.

#include "commonZi/CVyKelTagIterator.h"

#include "FakeModelUtils.h"
#include "KelTestBlobs.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/KelTagFrames.h"
#include "host/objects/ObjectModel.h"
#include "host/plugins/PlugInResources.h"
#include "host/runtime/Host.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/ITextModel.h"
#include "testing/model/FakeVyKelDataTagTextAttr.h"
#include "testing/model/FakeZelTagUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Drives the tag iterator and the frame tagging helpers against recording fakes, so the checks
// read both the values returned and the calls made. The fixture builds one 20-character story,
// applies a fake tag to each run of kRuns and answers tag queries from that same table, which
// keeps the strand and the utilities in agreement. A test sets the fake's answers, calls the code
// and then reads the recorded calls back as strings through CallsOf. The walk comes first, then
// changes to the current run, then the renumbering of nodes on frames and in their text.
constexpr hs::ClassID kTagAttributeClass{0xC1A09};

// One tagged run as the tag utilities report it.
struct TagRun {
    // Character positions with an exclusive end: "head" is 0 to 4 and "body" starts at 4, so index
    // 4 belongs to "body" alone.
    hs::int32 start;
    hs::int32 end;
    const char* name;
    hs::int32 node;
    hs::int32 contentType;
    hs::int32 contentId;
};

// "aaaabbbb--zzz--ccc--": two adjacent runs of one object, a run of content type 0, and a run of
// another object; the strand carries the tag attribute on all four.
const std::vector<TagRun> kRuns = {
    {0, 4, "head", 1, 6, 100},
    {4, 8, "body", 2, 6, 100},
    {10, 13, "none", 3, 0, 0},
    {15, 18, "other", 7, 3, 200},
};

class TagIteratorTest : public ::testing::Test
{
protected:
    // The order matters here: the fakes and the tag attribute class must be in place before NewTag
    // creates the first tag, and the text must be inserted before attributes can be applied to its
    // positions.
    TagIteratorTest() : text_(builder_)
    {
        InstallTestBlobs();
        InstallWorkspaceFake<FakeModelUtils>();
        // The tag attribute class as the model plug-in defines it, with the recording tag data.
        hs::Host::Get()->GetClasses().Define({kTagAttributeClass, {}}, 0);
        // NewTag casts each created tag to the fake, which holds only because this factory builds
        // that type for the class.
        hs::InstallAddIn(kTagAttributeClass, IVyKelDataTagTextAttr::kDefaultIID,
                         [](hs::IPMUnknown* boss) { return new FakeVyKelDataTagTextAttr(boss); });
        utils_ = InstallWorkspaceFake<FakeZelTagUtils>();
        frame_ = text_.AddTextFrame(builder_.GetSpreads().front(), {0, 0, 300, 200});
        story_ = text_.StoryOf(frame_);
        text_.Insert(story_, 0, "aaaabbbb--zzz--ccc--");
        for (const TagRun& run : kRuns) {
            tags_.push_back(NewTag(run.name, run.node, run.contentType, run.contentId));
            text_.ApplyAttribute(story_, run.start, run.end - run.start, tags_.back().get());
        }
        // Finds the run that contains the index and reports its full bounds, whatever index was
        // asked: index 5 gives 4 to 8. Between runs, as at 8 or 13, it returns null and leaves the
        // range as it was.
        utils_->queryTagAtHook = [this](hs::int32 index, hs::RangeData& range) -> IVyKelDataTagTextAttr* {
            for (std::size_t i = 0; i < kRuns.size(); ++i) {
                if (index >= kRuns[i].start && index < kRuns[i].end) {
                    range = hs::RangeData(kRuns[i].start, kRuns[i].end);
                    // The caller gets a raw pointer with a reference of its own; without this its
                    // release would use up the one held by tags_.
                    tags_[i]->AddRef();
                    return tags_[i].get();
                }
            }
            return nullptr;
        };
    }

    static hs::InterfacePtr<IVyKelDataTagTextAttr> NewTag(const char* name, hs::int32 node, hs::int32 contentType,
                                                          hs::int32 contentId)
    {
        hs::InterfacePtr<IVyKelDataTagTextAttr> tag(
            hs::CreateObject2<IVyKelDataTagTextAttr>(kTagAttributeClass));
        auto* fake = static_cast<FakeVyKelDataTagTextAttr*>(tag.get());
        fake->getNameAnswer = hs::PMString(name);
        fake->getValue1Answer = node;
        fake->getValue2Answer = contentType;
        fake->getValue3Answer = contentId;
        return tag;
    }
    // A tag the utilities create, with one reference for each expected creation.
    IVyKelDataTagTextAttr* CreatedTag(int creations)
    {
        // created_ keeps one reference for the fixture, and the loop adds those the callers
        // consume, since the fake hands out this same object for every creation. The count passed
        // in must therefore match the creations the test causes, failed applications included.
        created_ = NewTag("created", 0, 0, 0);
        for (int i = 0; i < creations; ++i)
            created_->AddRef();
        return created_.get();
    }

    hs::UIDRef Ref(hs::UID uid) const { return hs::UIDRef(builder_.GetDataBase(), uid); }
    hs::TextRange StoryRange(hs::int32 start, hs::int32 end) const { return hs::TextRange(Ref(story_), start, end); }

    // The recorded calls of the name, each as its arguments from the given one on.
    std::vector<std::vector<std::string>> CallsOf(const std::string& name, std::size_t from = 0) const
    {
        // Results keep the order in which the calls were made. The number of arguments skipped
        // must not exceed what a matching call recorded, because it is added to the begin iterator
        // unchecked.
        std::vector<std::vector<std::string>> found;
        for (const RecordedCall& call : utils_->Calls()) {
            if (call.name == name)
                found.emplace_back(call.arguments.begin() + static_cast<std::ptrdiff_t>(from), call.arguments.end());
        }
        return found;
    }

    // Members are built in this order and destroyed in reverse: the text builder needs the
    // document builder, and the tag references below are released while the host still exists.
    hs::TestHost host_;
    hs::DocBuilder builder_;
    hs::TextBuilder text_;
    FakeZelTagUtils* utils_ = nullptr;
    hs::UID frame_ = hs::kInvalidUID;
    hs::UID story_ = hs::kInvalidUID;
    // Parallel to kRuns: the query hook uses one index for both, so entry i must be the tag of run
    // i.
    std::vector<hs::InterfacePtr<IVyKelDataTagTextAttr>> tags_;
    hs::InterfacePtr<IVyKelDataTagTextAttr> created_;
};

// What the iterator reports at one stop. The order is type, id, node, name, unlike TagRun, so rows
// cannot be copied from one to the other. The defaulted comparison lets whole walks be compared as
// vectors.
struct Stop {
    hs::int32 start;
    hs::int32 end;
    hs::int32 contentType;
    hs::int32 contentId;
    hs::int32 node;
    std::string name;
    bool operator==(const Stop&) const = default;
};

// When valid is false the walk gets a default-constructed range, and start and end are not used.
struct WalkRow {
    const char* name;
    bool valid;
    hs::int32 start;
    hs::int32 end;
    std::vector<Stop> stops;
};

TEST_F(TagIteratorTest, TheWalkStopsAtTaggedRunsWithAContentType)
{
    // The second row starts at 5, inside "body", yet expects the run's own start 4; its end 12
    // cuts into the content type 0 run, which gives no stop. The row from 18 starts exactly where
    // "other" ends, so it meets no tag.
    const std::vector<WalkRow> rows = {
        {"whole story", true, 0, 20, {{0, 4, 6, 100, 1, "head"}, {4, 8, 6, 100, 2, "body"}, {15, 18, 3, 200, 7, "other"}}},
        {"from inside a run: the run as the utilities give it", true, 5, 12, {{4, 8, 6, 100, 2, "body"}}},
        {"content type 0 only", true, 9, 14, {}},
        {"untagged text only", true, 18, 20, {}},
        {"invalid range", false, 0, 0, {}},
    };
    for (const WalkRow& row : rows) {
        SCOPED_TRACE(row.name);
        CVyKelTagIterator runs(row.valid ? StoryRange(row.start, row.end) : hs::TextRange());
        std::vector<Stop> stops;
        while (runs.Next()) {
            stops.push_back({runs.GetRange().Start(), runs.GetRange().End(), runs.GetContentType(),
                             runs.GetContentId(), runs.GetNode(), runs.GetName().GetUTF8String()});
        }
        EXPECT_EQ(stops, row.stops);
        EXPECT_FALSE(runs.Next()) << "stays at the end";
    }
    // One query per tagged run met, runs of content type 0 included: 4 for the whole story, 2 for
    // 5 to 12, 1 for 9 to 14 and none for the last two rows.
    EXPECT_EQ(CallsOf("QueryTagAt").size(), 7u) << "asked only where the strand carries the tag";
}

TEST_F(TagIteratorTest, SetTagAndRemoveTagWorkOnTheCurrentRun)
{
    CVyKelTagIterator runs(StoryRange(0, 20));
    EXPECT_FALSE(runs.SetTag(6, 500, 9)) << "no current tag yet";
    EXPECT_TRUE(CallsOf("CreateTagAttribute").empty());

    // Two steps make "body", at 4 to 8, the current run for the rest of the test.
    ASSERT_TRUE(runs.Next());
    ASSERT_TRUE(runs.Next());
    // Two references, because both SetTag calls below create a tag: the one that succeeds and the
    // one whose application fails.
    utils_->createTagAttributeAnswer = CreatedTag(2);
    EXPECT_TRUE(runs.SetTag(6, 500, 9));
    // SetTag takes type, id, node, while the creation is recorded as name, node, type, id. The
    // name "body" is carried over from the tag being replaced.
    EXPECT_EQ(CallsOf("CreateTagAttribute"), (std::vector<std::vector<std::string>>{{"body", "9", "6", "500"}}));
    const auto applied = CallsOf("ApplyTagAttribute", 1);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0][0], "4") << "run start";
    EXPECT_EQ(applied[0][1], "4") << "run length";
    EXPECT_EQ(runs.GetContentId(), 500);
    EXPECT_EQ(runs.GetNode(), 9);

    utils_->applyTagAttributeAnswer = hs::kFailure;
    EXPECT_FALSE(runs.SetTag(6, 600, 10));
    EXPECT_EQ(runs.GetContentId(), 500) << "kept after a failed application";

    utils_->removeTagAttributeAnswer = hs::kFailure;
    EXPECT_FALSE(runs.RemoveTag());
    EXPECT_TRUE(CallsOf("UpdateContent").empty());
    utils_->removeTagAttributeAnswer = hs::kSuccess;
    EXPECT_TRUE(runs.RemoveTag());
    EXPECT_EQ(CallsOf("RemoveTagAttribute", 1), (std::vector<std::vector<std::string>>{{"4", "4"}, {"4", "4"}}));
    // The update carries 6, 500, 9 from the last successful SetTag, neither the original 100 and 2
    // nor the rejected 600 and 10. The failed removal before it caused no update.
    EXPECT_EQ(CallsOf("UpdateContent"), (std::vector<std::vector<std::string>>{{"6", "500", "9"}}));
}

TEST_F(TagIteratorTest, TaggingFramesRenumbersMappedNodesOfFramesAndRuns)
{
    KelPageItem textFrame(Ref(frame_));
    textFrame.SetTagObjectType(6);
    textFrame.SetTagObjectId(100);
    textFrame.SetTagIndex(2);
    KelPageItem imageFrame(Ref(builder_.AddFrame(builder_.GetSpreads().front(), {400, 0, 500, 100})));
    imageFrame.SetTagObjectType(6);
    imageFrame.SetTagObjectId(100);
    imageFrame.SetTagIndex(5);
    KelPageItem untagged(Ref(builder_.AddFrame(builder_.GetSpreads().front(), {600, 0, 700, 100})));
    untagged.SetTagObjectType(6);

    hs::UIDList frames(builder_.GetDataBase());
    // The untagged frame stands between the two tagged ones, so the image frame is reached only if
    // skipping a frame does not end the loop.
    for (const KelPageItem* frame : {&textFrame, &untagged, &imageFrame})
        frames.Append(frame->GetUIDRef().GetUID());
    EXPECT_TRUE(IsTaggedFrame(textFrame.GetUIDRef()));
    EXPECT_FALSE(IsTaggedFrame(untagged.GetUIDRef())) << "no object id";
    EXPECT_TRUE(HasTaggedText(textFrame.GetUIDRef()));
    EXPECT_FALSE(HasTaggedText(imageFrame.GetUIDRef()));

    // Three creations for the runs "head", "body" and "other"; the run of content type 0 is not
    // re-tagged.
    utils_->createTagAttributeAnswer = CreatedTag(3);
    const KelNodeMap nodeMap = {{1, 11}, {2, 12}, {5, 15}};
    TagFrames(frames, 700, 6, &nodeMap);

    EXPECT_EQ(textFrame.GetTagIndex(), 12);
    EXPECT_EQ(textFrame.GetTagObjectId(), 700);
    EXPECT_EQ(imageFrame.GetTagIndex(), 15);
    EXPECT_EQ(untagged.GetTagObjectId(), 0) << "left alone";
    // Type and id are replaced on the runs whatever they held before: "other" goes from 3 and 200
    // to 6 and 700 and keeps node 7, which the map does not contain.
    EXPECT_EQ(CallsOf("CreateTagAttribute"),
              (std::vector<std::vector<std::string>>{
                  {"head", "11", "6", "700"}, {"body", "12", "6", "700"}, {"other", "7", "6", "700"}}))
        << "the unmapped node 7 is kept";
    const std::string textFrameRef = "uid:" + std::to_string(frame_);
    const std::string storyRef = "uid:" + std::to_string(story_);
    const std::string imageRef = "uid:" + std::to_string(imageFrame.GetUIDRef().GetUID());
    std::vector<std::vector<std::string>> placed;
    for (auto arguments : CallsOf("PlaceContentNode")) {
        // The last recorded argument is left out of the comparison.
        arguments.pop_back();
        placed.push_back(arguments);
    }
    // Each frame is placed before the runs of its own text, and frames follow list order: node 2
    // of the text frame becomes 12, then come its three runs under the story's reference, then the
    // image frame with 5 turned into 15.
    EXPECT_EQ(placed, (std::vector<std::vector<std::string>>{{"6", "700", "12", textFrameRef},
                                                             {"6", "700", "11", storyRef},
                                                             {"6", "700", "12", storyRef},
                                                             {"6", "700", "7", storyRef},
                                                             {"6", "700", "15", imageRef}}));
}

} // namespace
