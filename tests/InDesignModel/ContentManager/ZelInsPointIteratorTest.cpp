// Walking insertion points forwards and backwards, with and without wrap, removing and
// renumbering them, and renumbering a story or a whole document.

#include "TagTextFixture.h"

#include "commonZi/ContentManager/ZelInsPointIterator.h"
#include "host/text/TextRange.h"

#include <map>
#include <string>
#include <vector>

namespace ins_point_iterator_test
{

// "abcdefghijklmnop" (16 characters) with U+FEFF at each marker position, which carries the id
// position + 1.
class InsPointIteratorTest : public TagTextFixture
{
protected:
    // Builds the text first and applies the marker attributes afterwards, because the positions
    // refer to the finished text. Without a story argument a new story is made; otherwise the text
    // goes in at the start of the given one.
    hs::UID StoryWithMarkers(const std::vector<hs::int32>& markers, hs::UID story = hs::kInvalidUID)
    {
        std::string text;
        for (hs::int32 i = 0; i < 16; ++i) {
            const bool marker = std::find(markers.begin(), markers.end(), i) != markers.end();
            // The three bytes are the UTF-8 form of U+FEFF and become one character, so the
            // positions after a marker stay the same as in the plain alphabet.
            text += marker ? std::string("\xEF\xBB\xBF") : std::string(1, static_cast<char>('a' + i));
        }
        if (story == hs::kInvalidUID)
            story = Text().AddStory(text);
        else
            Text().Insert(story, 0, text);
        // The id is the position plus one, so a marker at position 0 has id 1 and cannot be
        // confused with 0, the id reported when there is no current marker.
        for (const hs::int32 at : markers)
            Text().ApplyAttribute(story, at, 1, Marker(at + 1).get());
        return story;
    }

    hs::TextRange Range(hs::UID story, hs::int32 start = 0, hs::int32 end = 16)
    {
        return hs::TextRange(Ref(story), start, end);
    }
};

struct WalkCase
{
    const char* name;
    std::vector<hs::int32> markers;
    hs::int32 scan;
    bool forwards;
    bool wrap;
    std::vector<hs::int32> found;  // positions in call order; -1 for a call answering false
};

class InsPointWalkTest : public InsPointIteratorTest, public ::testing::WithParamInterface<WalkCase>
{
};

// With wrap, the walk from 5 over markers 3 and 10 gives 10, 3, 10, 3 forwards and 3, 10, 3
// backwards, so a caller must bring its own stopping condition. Without wrap, a backward walk ends
// before it looks at position 0: the markers 0 and 10 yield only 10.
const std::vector<WalkCase> kWalks = {
    {"NextWithoutWrap", {3, 10}, 0, true, false, {3, 10, -1, -1}},
    {"NextWithWrapNeverEnds", {3, 10}, 5, true, true, {10, 3, 10, 3}},
    {"NextFindsAdjacentMarkers", {3, 4}, 0, true, false, {3, 4, -1}},
    {"PreviousWithoutWrap", {3, 10}, 11, false, false, {10, 3, -1}},
    {"PreviousFindsAdjacentMarkers", {3, 4}, 6, false, false, {4, 3, -1}},
    {"PreviousNeverExaminesTheFirstPosition", {0, 10}, 11, false, false, {10, -1}},
    {"PreviousWithWrap", {3, 10}, 5, false, true, {3, 10, 3}},
};

TEST_P(InsPointWalkTest, FindsMarkersInOrder)
{
    const WalkCase& c = GetParam();
    ZelInsPointIterator points(Range(StoryWithMarkers(c.markers)));
    points.SetPosition(c.scan);
    for (std::size_t i = 0; i < c.found.size(); ++i) {
        const bool found = c.forwards ? points.Next(c.wrap) : points.Previous(c.wrap);
        EXPECT_EQ(found, c.found[i] >= 0) << "call " << i;
        // A failed call leaves position -1 and id 0, not the values of the last marker found.
        EXPECT_EQ(points.GetCurrentPosition(), c.found[i]) << "call " << i;
        EXPECT_EQ(points.GetCurrentId(), found ? c.found[i] + 1 : 0) << "call " << i;
    }
}

// The case names become part of the test names, so they must be unique and may contain only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Walks, InsPointWalkTest, ::testing::ValuesIn(kWalks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InsPointIteratorTest, InvalidRangeFindsNothing)
{
    StoryWithMarkers({3});
    ZelInsPointIterator points{hs::TextRange()};
    // Wrapping over an invalid range must end with false instead of searching for ever.
    EXPECT_FALSE(points.Next(true));
    EXPECT_FALSE(points.Previous(true));
    EXPECT_EQ(points.GetCurrentPosition(), -1);
    EXPECT_FALSE(points.RemoveCurrent());
}

TEST_F(InsPointIteratorTest, RemoveCurrentDeletesOnlyMarkerCharacters)
{
    const hs::UID story = StoryWithMarkers({3, 10});
    // Position 6 holds the ordinary letter 'g', which now carries a marker attribute with id 9 but
    // is no marker character.
    Text().ApplyAttribute(story, 6, 1, Marker(9).get());
    const hs::InterfacePtr<hs::ITextModel> model = Text().Model(story);
    ZelInsPointIterator points(Range(story));

    ASSERT_TRUE(points.Next(false));
    EXPECT_TRUE(points.RemoveCurrent());
    // The 16 inserted characters and the story's closing one make 17, and one is removed.
    // Everything behind position 3 moves down by one, so 'e' is now at 3, 'g' at 5 and the second
    // marker at 9.
    EXPECT_EQ(model->TotalLength(), 16);
    EXPECT_EQ(model->GetCodePoint(3), U'e');

    ASSERT_TRUE(points.Next(false));
    EXPECT_EQ(points.GetCurrentPosition(), 5) << "the ordinary character carrying the attribute";
    // The answer is false because no character was deleted, but the attribute is still taken off:
    // position 5 shows a dot below, and only the marker with id 11 remains, at position 9.
    EXPECT_FALSE(points.RemoveCurrent());
    EXPECT_EQ(model->GetCodePoint(5), U'g');
    EXPECT_EQ(MarkerDigits(story), ".........1......");

    ASSERT_TRUE(points.Next(false));
    EXPECT_EQ(points.GetCurrentPosition(), 9);
    EXPECT_EQ(points.GetCurrentId(), 11);
}

TEST_F(InsPointIteratorTest, NewIdShowsAfterMovingAwayAndBack)
{
    const hs::UID story = StoryWithMarkers({3, 10});
    ZelInsPointIterator points(Range(story));
    ASSERT_TRUE(points.Next(false));
    points.SetCurrentId(5);
    // The iterator goes on reporting the id it read when it found the marker. The new id 5 is
    // already in the text and is seen once the walk reaches the marker again.
    EXPECT_EQ(points.GetCurrentId(), 4);
    ASSERT_TRUE(points.Next(false));
    EXPECT_EQ(points.GetCurrentId(), 11);
    points.SetPosition(0);
    ASSERT_TRUE(points.Next(false));
    EXPECT_EQ(points.GetCurrentPosition(), 3);
    EXPECT_EQ(points.GetCurrentId(), 5);
}

TEST_F(InsPointIteratorTest, RenumberStoryChangesMappedIdsOnly)
{
    const hs::UID frame = Text().AddTextFrame(Builder().GetSpreads().front(), {0, 0, 200, 200});
    const hs::UID story = StoryWithMarkers({0, 1}, Text().StoryOf(frame));
    // The function is given the frame and finds the story through it. The markers have the ids 1
    // and 2, and since 2 is not in the map, the digits become "42.".
    RenumberStoryInsPoints(Ref(frame), {{1, 4}});
    EXPECT_EQ(MarkerDigits(story).substr(0, 3), "42.");
}

// Every story is renumbered once, however many frames show it: with {1 -> 2, 2 -> 3} the markers
// 1 and 2 of a story threaded through two frames become 2 and 3 (a second pass would chain them to
// 3 and 3), and the marker of a story in one frame becomes 2.
TEST_F(InsPointIteratorTest, RenumberDocumentRenumbersEachStoryOnce)
{
    const hs::UID spread = Builder().GetSpreads().front();
    const hs::UID first = Text().AddTextFrame(spread, {0, 0, 200, 200});
    const hs::UID threaded = Text().StoryOf(first);
    // This second frame shows the same story, so a walk over frames meets that story twice.
    Text().AddTextFrame(spread, {0, 300, 200, 500}, threaded);
    const hs::UID single = Text().StoryOf(Text().AddTextFrame(spread, {300, 0, 500, 200}));
    StoryWithMarkers({0, 1}, threaded);
    StoryWithMarkers({0}, single);

    // The map is chained on purpose: 1 becomes 2, and 2 is itself a key. Applying it twice to a
    // story would therefore give a visibly different result.
    RenumberDocumentInsPoints(Builder().GetDocument(), {{1, 2}, {2, 3}});
    EXPECT_EQ(MarkerDigits(threaded).substr(0, 3), "23.");
    EXPECT_EQ(MarkerDigits(single).substr(0, 2), "2.");
}

} // namespace ins_point_iterator_test
