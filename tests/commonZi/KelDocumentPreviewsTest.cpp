// Frame previews at check-in: which frames are rendered, at which resolution, where the files go
// and what is queued for upload; snapshots kept at check-out.

#include "commonZi/KelDocument.h"

#include "CheckInDocumentTest.h"
#include "GmCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kel_document_previews_test
{

// Builds on the check-in fixture with a page of 600 by 600 points. Previews are written to
// folder_, and contents_ records the uploads that were queued. EI 8 and EI 9 differ only in their
// check-out, so a test picks one of them to decide whether a frame qualifies.
class KelDocumentPreviewsTest : public check_in_document_test::CheckInDocumentTest
{
protected:
    KelDocumentPreviewsTest() : CheckInDocumentTest({600, 600, false, 1})
    {
        // EI 8 checked out (content), EI 9 known but not checked out.
        document_.SetEiInfo(8, 0, 0, true, false);
        document_.SetEiInfo(9, 0, 0, false, false);
    }

    // A preview frame of the EI, width points wide, named name.
    KelPageItem Frame(int eiId, const std::wstring& name, double width = 20)
    {
        // All frames lie at the same place on the first spread, from x = 10 to 10 + width and 20
        // points high; only their settings tell them apart.
        const hs::UID spread = builder_.GetSpreads().front();
        KelPageItem frame(hs::UIDRef(builder_.GetDataBase(), builder_.AddFrame(spread, {10, 10, 10 + width, 30})));
        frame.SetEiId(eiId);
        frame.SetEiType(3);
        frame.SetHasPreview(true);
        frame.SetPreviewName(name);
        return frame;
    }

    std::vector<std::string> Queued() const
    {
        // Keeps the calls in recorded order and joins the first three arguments with blanks, which
        // gives entries such as "6 8 good.png".
        std::vector<std::string> queued;
        for (const RecordedCall& call : contents_->Calls())
            if (call.name == "QueueContentFile")
                queued.push_back(call.arguments[0] + " " + call.arguments[1] + " " + call.arguments[2]);
        return queued;
    }
};

// Which frames are rendered: has-preview, check-out of the frame's object, snapshot and links.
TEST_F(KelDocumentPreviewsTest, RendersChangedAndOnceMissingLinkFramesOfCheckedOutObjects)
{
    KelPageItem noPreview = Frame(8, L"none.png");
    noPreview.SetHasPreview(false);
    Frame(9, L"notout.png");
    KelPageItem unchanged = Frame(8, L"same.png");
    // A stored snapshot equal to the frame's present bytes, together with links up to date, is
    // what makes a frame count as unchanged.
    unchanged.SetPreviewSnapshot(unchanged.GetSnapshotBytes());
    unchanged.SetLinksUpToDate(true);
    KelPageItem relinked = Frame(8, L"relinked.png");
    relinked.SetPreviewSnapshot(relinked.GetSnapshotBytes());
    // The snapshot matches here too, so the links alone cause this frame to be rendered.
    relinked.SetLinksUpToDate(false);
    Frame(8, L"changed.png");
    // The tag object decides over the frame's own EI.
    KelPageItem tagged = Frame(9, L"tagged.png");
    tagged.SetTagObjectType(3);
    // EI 9 is not checked out, but tag object 8 is, so the frame is rendered and queued under the
    // tag's type 3 and id 8.
    tagged.SetTagObjectId(8);

    EXPECT_TRUE(document_.MakeFramePreviews(folder_.Path().wstring()));

    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
        written.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted. The queue is compared
    // unsorted, because it follows the order in which the frames were made.
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"changed.png", "relinked.png", "tagged.png"}));
    EXPECT_EQ(Queued(), (std::vector<std::string>{"6 8 relinked.png", "6 8 changed.png", "3 8 tagged.png"}));
    EXPECT_TRUE(relinked.WereLinksUpToDate()) << "asked again after the write";
}

// One case of document settings and frame flag, with the pixel width that must result. Zero stands
// for a setting the document does not give.
struct ResolutionRow {
    const char* name;
    int resolution;
    int scale; // thousandths
    int fixedWidth;
    bool noFixedWidth;
    // Width in pixels of the 300-point frame: the snapshot writer draws at the resolution (the PNG
    // carries no density of its own), so 600 pixels are 144 dots per inch.
    const char* expected;
};

class KelDocumentPreviewResolutionTest : public KelDocumentPreviewsTest,
                                         public ::testing::WithParamInterface<ResolutionRow>
{
};

TEST_P(KelDocumentPreviewResolutionTest, ResolutionFromTheDocumentOrTheFixedWidth)
{
    const ResolutionRow& row = GetParam();
    // The fake transient data answers with the row's values, so they must be set before
    // MakeFramePreviews asks for them.
    Transient().getPreviewResolutionAnswer = row.resolution;
    Transient().getPreviewScaleAnswer = row.scale;
    Transient().getPreviewFixedWidthAnswer = row.fixedWidth;
    KelPageItem frame = Frame(8, L"p.png", 300);
    frame.SetNoFixedImageWidth(row.noFixedWidth);
    ASSERT_TRUE(document_.MakeFramePreviews(folder_.Path().wstring()));
    EXPECT_EQ(zitest::RunGm("identify -format '%w' '" + (folder_.Path() / "p.png").string() + "'"),
              row.expected);
}

// 300 points at 72 dots per inch are 300 pixels; 144 doubles them, and a scale of 500 thousandths
// halves them. A fixed width of 600 wins over both resolution and scale, unless the frame refuses
// it and falls back to 300.
INSTANTIATE_TEST_SUITE_P(
    Rows, KelDocumentPreviewResolutionTest,
    ::testing::Values(ResolutionRow{"Default72", 0, 0, 0, false, "300"},
                      ResolutionRow{"Document144", 144, 0, 0, false, "600"},
                      ResolutionRow{"DocumentScale", 0, 500, 0, false, "150"},
                      ResolutionRow{"FixedWidth600", 0, 0, 600, false, "600"},
                      ResolutionRow{"FixedWidthOverridesScale", 36, 500, 600, false, "600"},
                      ResolutionRow{"FixedWidthRefused", 0, 0, 600, true, "300"}),
    [](const ::testing::TestParamInfo<ResolutionRow>& info) { return std::string(info.param.name); });

TEST_F(KelDocumentPreviewsTest, UnwritablePreviewsFailWhileTheOthersAreWritten)
{
    // This name would put the file in the parent of the folder. The frame must fail without
    // stopping the next one, and the overall result is then false.
    Frame(8, L"../x.png");
    Frame(8, L"good.png");
    EXPECT_FALSE(document_.MakeFramePreviews(folder_.Path().wstring()));
    EXPECT_TRUE(std::filesystem::exists(folder_.Path() / "good.png"));
    EXPECT_FALSE(std::filesystem::exists(folder_.Path().parent_path() / "x.png"));
    EXPECT_EQ(Queued(), (std::vector<std::string>{"6 8 good.png"}));

    // A folder that cannot hold files: a regular file stands in its place.
    const std::filesystem::path notAFolder = folder_.Path() / "file";
    std::ofstream(notAFolder) << "x";
    // Drops the calls of the first run, or good.png would still be in the queue and the emptiness
    // check would fail.
    contents_->RecordedCalls::Clear();
    EXPECT_FALSE(document_.MakeFramePreviews(notAFolder.wstring()));
    EXPECT_TRUE(Queued().empty());
}

TEST_F(KelDocumentPreviewsTest, StoredSnapshotsSkipTheNextRenderUntilCleared)
{
    KelPageItem frame = Frame(8, L"a.png");
    frame.SetLinksUpToDate(true);
    KelPageItem other = Frame(9, L"b.png");
    other.SetLinksUpToDate(true);
    // Stores a snapshot for the frame of EI 9 as well, as the last check on other shows; check-out
    // matters only for clearing.
    document_.StorePreviewSnapshots();
    EXPECT_EQ(frame.GetPreviewSnapshot(), frame.GetSnapshotBytes());
    EXPECT_FALSE(frame.GetPreviewSnapshot().empty());

    // Returns true although nothing was rendered: a skipped frame is not a failure.
    ASSERT_TRUE(document_.MakeFramePreviews(folder_.Path().wstring()));
    EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "a.png"));

    // Without its snapshot the frame of EI 8 counts as changed again, so the next run writes
    // a.png.
    document_.ClearPreviewSnapshots();
    EXPECT_TRUE(frame.GetPreviewSnapshot().empty());
    EXPECT_FALSE(other.GetPreviewSnapshot().empty()) << "not checked out";
    ASSERT_TRUE(document_.MakeFramePreviews(folder_.Path().wstring()));
    EXPECT_TRUE(std::filesystem::exists(folder_.Path() / "a.png"));
}

} // namespace kel_document_previews_test
