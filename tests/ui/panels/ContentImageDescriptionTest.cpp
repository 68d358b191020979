// The alternative text of AI image frames follows an edited description: the node id comes from the
// first sibling marked as an AI image, the frame from the spreads before the master spreads.

#include "ui/panels/ContentImageDescription.h"

#include "ContentFixtureDocument.h"
#include "FakeModelUtils.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/KelTestBlobs.h"
#include "host/layout/items/IDescription.h"
#include "host/objects/InterfacePtr.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// One child list and the node id expected from it; 0 stands for no usable id.
struct AiNodeIdCase
{
    const char* name;
    std::string children;
    int nodeId;
};

class AiImageNodeIdTest : public ::testing::TestWithParam<AiNodeIdCase>
{
};

TEST_P(AiImageNodeIdTest, TheFirstChildMarkedExactlyTrueGivesTheNodeId)
{
    // The parent carries nodeid 1, which no case expects, so an id read from the parent instead of
    // a child would fail.
    const ContentFixtureDocument document("<P nodeid=\"1\">" + GetParam().children + "</P>");
    EXPECT_EQ(FindAiImageNodeId(&document.Root()), GetParam().nodeId);
}

// The mark is compared exactly: in MarkedAfterOthers the "TRUE" of node 3 is passed over and node
// 7 wins, and "1" does not count either. An id such as "4x" gives 0, not a partly read 4.
INSTANTIATE_TEST_SUITE_P(
    Children, AiImageNodeIdTest,
    ::testing::Values(
        AiNodeIdCase{"FirstMarked", R"(<IMG nodeid="4" isAIImage="true"/><IMG nodeid="5" isAIImage="true"/>)", 4},
        AiNodeIdCase{"MarkedAfterOthers",
                     R"(<T nodeid="2">text</T><IMG nodeid="3" isAIImage="TRUE"/><IMG nodeid="7" isAIImage="true"/>)", 7},
        AiNodeIdCase{"NoneMarked", R"(<IMG nodeid="4"/><IMG nodeid="5" isAIImage="1"/>)", 0},
        AiNodeIdCase{"GrandchildNotLooked", R"(<T nodeid="2"><IMG nodeid="4" isAIImage="true"/></T>)", 0},
        AiNodeIdCase{"NodeIdNotANumber", R"(<IMG nodeid="4x" isAIImage="true"/>)", 0},
        AiNodeIdCase{"NoChildren", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AiImageNodeIdNullTest, NoParentGivesZero)
{
    EXPECT_EQ(FindAiImageNodeId(nullptr), 0);
}

// Spread frames of EI 5 with tag indexes 3 and 4, one of EI 6 with 4, and a master frame of EI 5
// with 4 and one with 8.
class AiImageDescriptionTest : public ::testing::Test
{
protected:
    // The order of the Frame calls is the order of the expected lists below: the spread frame for
    // EI 5 and tag 4 is at index 2, its master twin at index 3. The frames before index 2 each
    // share just one of the two values with it.
    AiImageDescriptionTest()
    {
        InstallTestBlobs();
        InstallWorkspaceFake<FakeModelUtils>();
        const hs::UID spread = builder_.GetSpreads().front();
        const hs::UID master = builder_.GetMasterSpreads().front();
        Frame(spread, 5, 3);
        Frame(spread, 6, 4);
        Frame(spread, 5, 4);
        Frame(master, 5, 4);
        Frame(master, 5, 8);
    }

    void Frame(hs::UID spread, int eiId, int tagIndex)
    {
        // Frame n starts at x = 30n and is 20 wide, so the frames do not overlap: the fourth spans
        // 90 to 110.
        const double x = 30.0 * static_cast<double>(frames_.size());
        KelPageItem frame(hs::UIDRef(builder_.GetDataBase(), builder_.AddFrame(spread, {x, 10, x + 20, 30})));
        frame.SetEiId(eiId);
        frame.SetTagIndex(tagIndex);
        frames_.push_back(frame);
    }

    std::vector<std::string> Descriptions() const
    {
        std::vector<std::string> texts;
        for (const KelPageItem& frame : frames_)
        {
            const hs::InterfacePtr<hs::IDescription> description(frame.GetUIDRef(), hs::IID_IDESCRIPTION);
            // A frame without the description interface shows as "?", which keeps it apart from a
            // frame whose description is empty.
            texts.push_back(description ? description->GetDescription().GetUTF8String() : "?");
        }
        return texts;
    }

    // The host is declared before the builder, so it is constructed first and destroyed last.
    hs::TestHost host_;
    hs::DocBuilder builder_;
    std::vector<KelPageItem> frames_;
};

TEST_F(AiImageDescriptionTest, TheFirstSpreadFrameOfTheEiAndNodeGetsTheText)
{
    const KelDocument document(builder_.GetDocument());
    EXPECT_TRUE(SetAiImageDescription(document, 5, 4, "Ni\xC3\xB1o"));
    // The master frame at index 3 matches too but stays empty: the spread match ends the search.
    // The bytes C3 B1 are one UTF-8 character and have to come back unchanged.
    EXPECT_EQ(Descriptions(), (std::vector<std::string>{"", "", "Ni\xC3\xB1o", "", ""}));
}

TEST_F(AiImageDescriptionTest, AMasterFrameGetsTheTextWhenNoSpreadFrameMatches)
{
    const KelDocument document(builder_.GetDocument());
    EXPECT_TRUE(SetAiImageDescription(document, 5, 8, "sky"));
    EXPECT_EQ(Descriptions(), (std::vector<std::string>{"", "", "", "", "sky"}));
}

TEST_F(AiImageDescriptionTest, NoMatchingFrameChangesNothing)
{
    const KelDocument document(builder_.GetDocument());
    // EI 6 and tag 3 both occur, but on different frames, so the two values must match on the same
    // one. No frame has EI 7.
    EXPECT_FALSE(SetAiImageDescription(document, 6, 3, "sky"));
    EXPECT_FALSE(SetAiImageDescription(document, 7, 4, "sky"));
    EXPECT_EQ(Descriptions(), (std::vector<std::string>(5, "")));
}
} // namespace
