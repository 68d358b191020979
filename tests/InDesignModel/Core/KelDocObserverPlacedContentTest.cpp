// Content placed into frames of a watched document: the frame's tagged node and, for a frame
// anchored in text, the tagged run around its anchor are placed again and the frame's binary id
// goes, unless the system places the image itself.

#include "InDesignModel/ContentManager/TextEditFixture.h"

#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "TestTemporaryHome.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/KelPngAnswer.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/layout/IHierarchy.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace text_edit_test {
namespace {

class KelDocObserverPlacedContentTest : public TextEditFixture
{
protected:
    void SetUp() override
    {
        TextEditFixture::SetUp();
        png_ = files_.Path() / "placed.png";
        std::ofstream(png_, std::ios::binary) << kel_png_answer::PngBytes();
    }

    void TearDown() override
    {
        if (const hs::InterfacePtr<IZelModelUtils> utils(QuerySessionModelUtils()); utils)
            utils->SetPlacingImage(false);
        TextEditFixture::TearDown();
    }

    // The frame of an inline anchored inside the run "Hello", the run tagged again over its anchor;
    // grouped, the frame lies in a group that is the inline's child.
    KelPageItem InlineFrame(hs::int32 position, bool grouped)
    {
        const hs::UID inlineItem = Text().AddInline(story_, position, {0, 0, 20, 20});
        TagRange(story_, 0, 6, L"Hello", 3);
        const hs::UID frame = hs::InterfacePtr<hs::IHierarchy>(Ref(inlineItem), hs::IID_IHIERARCHY)->GetChildUID(0);
        if (grouped)
            Builder().AddGroup({frame});
        return KelPageItem(Ref(frame));
    }

    TestTemporaryHome files_;
    std::filesystem::path png_;
};

// An inline frame anchored in the run "Hello" (node 3), itself tagged for node 5, the same frame in a
// group anchored there (not itself anchored: the run stays), and a frame on the page without tag:
// what placing a file into each writes, and the binary id left.
TEST_F(KelDocObserverPlacedContentTest, PlacingReplacesTheFrameNodeAndTheRunAroundItsAnchor)
{
    struct Row {
        const char* name;
        bool inlineFrame;
        bool grouped;
        bool placingImage;
        std::vector<std::string> writes;
        int binaryId;
    };
    const Row rows[] = {
        {"tagged inline frame", true, false, false, {"place 6/9/5 [0,1) ", "place 6/9/3 [0,6) He\xEF\xBF\xBCllo"}, 0},
        {"tagged frame in an anchored group", true, true, false, {"place 6/9/5 [0,1) "}, 0},
        {"the system places the image", true, false, true, {}, 31},
        {"untagged frame on the page", false, false, false, {}, 0},
    };
    const hs::InterfacePtr<IZelModelUtils> utils(QuerySessionModelUtils());
    ASSERT_TRUE(utils);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KelPageItem frame = row.inlineFrame ? InlineFrame(2, row.grouped)
                                            : KelPageItem(Ref(Builder().AddFrame(Builder().GetSpreads().front(),
                                                                                 {300, 300, 360, 360})));
        if (row.inlineFrame) {
            frame.SetTagObjectType(6);
            frame.SetTagObjectId(9);
            frame.SetTagIndex(5);
        }
        frame.SetBinaryId(31);
        utils->SetPlacingImage(row.placingImage);
        Writes().clear();

        ASSERT_TRUE(frame.PlaceFile(png_.wstring(), false, false));

        EXPECT_EQ(Writes(), row.writes);
        EXPECT_EQ(frame.GetBinaryId(), row.binaryId);
        utils->SetPlacingImage(false);
        if (row.inlineFrame) {
            ASSERT_TRUE(Delete(story_, 2, 1)) << "the next row anchors its frame at the same place";
        }
    }
}

} // namespace
} // namespace text_edit_test
