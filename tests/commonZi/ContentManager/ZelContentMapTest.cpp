// The content map of a document: tagged runs first, then the inline objects of the stories, then
// the spreads' page items depth first; the first place found for a node wins.

#include "commonZi/ContentManager/ZelContentMap.h"

#include "FakeModelUtils.h"
#include "TaggedStoryTest.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/KelTestBlobs.h"
#include "host/layout/IHierarchy.h"
#include "host/objects/InterfacePtr.h"
#include "host/plugins/PlugInResources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace content_map_test
{

// The tests build a document, tag text runs and page items with a type, an object id and an index,
// and only then construct the map, which they check through Find, GetEntries and GetDocument. A
// node is looked up by object id and index together. The precedence test gives several places the
// same key, the parameterised test sets one tag field at a time to zero, and the last two cover
// nested frames and a null document reference.
constexpr hs::int32 kEi = tagged_runs_fake::kTaggedStoryEi;

class ZelContentMapTest : public tagged_runs_fake::TaggedStoryTest
{
protected:
    // The text has 16 characters. The letter groups lie at 0-4, 6-10 and 12-16 with dashes between
    // them, so a range given to TagRuns can cover exactly one group.
    ZelContentMapTest() : TaggedStoryTest("aaaa--bbbb--cccc")
    {
        InstallTestBlobs();
        InstallWorkspaceFake<FakeModelUtils>();
    }

    static void Tag(const hs::UIDRef& item, hs::int32 type, hs::int32 id, hs::int32 index)
    {
        KelPageItem tagged(item);
        tagged.SetTagObjectType(type);
        tagged.SetTagObjectId(id);
        tagged.SetTagIndex(index);
    }
    /** The frame inside a new inline object at the story's end. */
    hs::UIDRef AddInlineFrame()
    {
        // Index 16 is the end of the original text, so the insertion shifts none of the tagged
        // ranges before it.
        const hs::UID item = text_.AddInline(story_, 16, {0, 0, 20, 20});
        // The tag belongs on the frame, the first child of the inline object in the hierarchy, so
        // the child's reference is returned and not the object's own.
        return Ref(hs::InterfacePtr<hs::IHierarchy>(Ref(item), hs::IID_IHIERARCHY)->GetChildUID(0));
    }
};

// Node 1 is a run, an inline frame and a spread frame; node 2 an inline frame and a spread
// frame; node 3 a spread frame only; node 4 occurs in two runs.
TEST_F(ZelContentMapTest, RunsWinOverInlineObjectsWhichWinOverSpreads)
{
    TagRuns({{0, 4, 1}, {6, 10, 4}, {12, 16, 4}});
    const hs::UIDRef inline1 = AddInlineFrame();
    const hs::UIDRef inline2 = AddInlineFrame();
    Tag(inline1, 6, kEi, 1);
    Tag(inline2, 6, kEi, 2);
    const hs::UIDRef spread1 = Ref(builder_.AddFrame(Spread(), {0, 300, 50, 350}));
    const hs::UIDRef spread2 = Ref(builder_.AddFrame(Spread(), {0, 400, 50, 450}));
    const hs::UIDRef spread3 = Ref(builder_.AddFrame(Spread(), {0, 500, 50, 550}));
    Tag(spread1, 6, kEi, 1);
    Tag(spread2, 6, kEi, 2);
    Tag(spread3, 6, kEi, 3);

    const ZelContentMap map(builder_.GetDocument());
    // Eight places carry a tag but share four keys: node 1 has three places, nodes 2 and 4 have
    // two each, and node 3 has one.
    EXPECT_EQ(map.GetEntries().size(), 4U);
    const ZelContentMap::Entry* run = map.Find(kEi, 1);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->kind, ZelContentMap::Entry::kTextRun);
    EXPECT_EQ(run->item, Ref(story_));
    EXPECT_EQ(run->range, hs::RangeData(0, 4));
    const ZelContentMap::Entry* twice = map.Find(kEi, 4);
    ASSERT_NE(twice, nullptr);
    // The earlier run of node 4 is kept, 6-10 and not 12-16.
    EXPECT_EQ(twice->range, hs::RangeData(6, 10));
    ASSERT_NE(map.Find(kEi, 2), nullptr);
    EXPECT_EQ(map.Find(kEi, 2)->kind, ZelContentMap::Entry::kPageItem);
    EXPECT_EQ(map.Find(kEi, 2)->item, inline2);
    ASSERT_NE(map.Find(kEi, 3), nullptr);
    EXPECT_EQ(map.Find(kEi, 3)->item, spread3);
    // No place carries node 5. A lookup that misses answers null, which is why the other lookups
    // are asserted before they are dereferenced.
    EXPECT_EQ(map.Find(kEi, 5), nullptr);
    EXPECT_EQ(map.GetDocument(), builder_.GetDocument());
}

struct ZeroFieldCase {
    const char* name;
    hs::int32 type;
    hs::int32 id;
    hs::int32 index;
    // True just for the row in which type, id and index are all non-zero.
    bool indexed;
};

class ZelContentMapZeroTest : public ZelContentMapTest, public ::testing::WithParamInterface<ZeroFieldCase>
{
};

TEST_P(ZelContentMapZeroTest, PageItemIsIndexedOnlyWithEveryTagField)
{
    const ZeroFieldCase& c = GetParam();
    const hs::UIDRef frame = Ref(builder_.AddFrame(Spread(), {0, 300, 50, 350}));
    Tag(frame, c.type, c.id, c.index);
    const ZelContentMap map(builder_.GetDocument());
    EXPECT_EQ(map.GetEntries().size(), c.indexed ? 1U : 0U);
    if (c.indexed) {
        ASSERT_NE(map.Find(c.id, c.index), nullptr);
        EXPECT_EQ(map.Find(c.id, c.index)->item, frame);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ZelContentMapZeroTest,
                         ::testing::Values(ZeroFieldCase{"AllSet", 6, kEi, 3, true},
                                           ZeroFieldCase{"NoType", 0, kEi, 3, false},
                                           ZeroFieldCase{"NoObjectId", 6, 0, 3, false},
                                           ZeroFieldCase{"NoIndex", 6, kEi, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZelContentMapTest, FramesInGroupsAndInsideInlineObjectsAreIndexed)
{
    const hs::UID a = builder_.AddFrame(Spread(), {0, 300, 50, 350});
    const hs::UID b = builder_.AddFrame(Spread(), {60, 300, 110, 350});
    builder_.AddGroup({a, b});
    // Only b is tagged, after it has joined the group. The group and its member a stay untagged,
    // so the count of 2 below also shows that untagged items give no entry.
    Tag(Ref(b), 6, kEi, 7);
    const hs::UIDRef inlineFrame = AddInlineFrame();
    Tag(inlineFrame, 6, kEi, 8);

    const ZelContentMap map(builder_.GetDocument());
    ASSERT_NE(map.Find(kEi, 7), nullptr);
    EXPECT_EQ(map.Find(kEi, 7)->item, Ref(b));
    ASSERT_NE(map.Find(kEi, 8), nullptr);
    EXPECT_EQ(map.Find(kEi, 8)->item, inlineFrame);
    EXPECT_EQ(map.GetEntries().size(), 2U);
}

TEST_F(ZelContentMapTest, DocumentWithoutDatabaseGivesAnEmptyMap)
{
    // A default reference names no database, so there is nothing to walk and construction must
    // still succeed.
    const ZelContentMap map{hs::UIDRef()};
    EXPECT_TRUE(map.GetEntries().empty());
}

}  // namespace content_map_test
