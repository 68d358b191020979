// The record of one linked image offered for the upload: which frames give one, and what it holds.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>

#include "FakeLoginData.h"
#include "FakeModelUtils.h"
#include "WorkspaceFake.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/KelTestBlobs.h"
#include "host/database/IDataBase.h"
#include "host/runtime/Host.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TextBuilder.h"
#include "ui/dam/DamServerTestSupport.h"
#include "ui/dam/ZelBinariesToDAM.h"

namespace binaries_to_dam_test {

using namespace dam_test;

// Builds a small document with placed images and checks what ZelBinariesToDAM::Fill takes from a
// frame: the file and its link key, the page name, the binary type, and whether the image must be
// uploaded. The fixture joins three sources that Fill draws on: the document, the faked login data
// with its DAM option, and the simulated server's unit and path lists. Tests set those first, then
// place a file in a frame and fill a fresh record, because the record shows the state at the time
// of the call.
class BinariesToDAMTest : public DamServerTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, then the blobs and the workspace fake, and only then the
        // builders that create the document. The text builder works on the document builder, so it
        // must follow it.
        DamServerTest::SetUp();
        InstallTestBlobs();
        InstallWorkspaceFake<FakeModelUtils>();
        builder_.emplace();
        text_.emplace(*builder_);
        document_ = KelDocument(builder_->GetDocument());
        // The interface pointer is local to SetUp, so login_ is a borrowed pointer that must not
        // be released; tests use it to switch damOption.
        const hs::InterfacePtr<hs::IPMUnknown> login(hs::Host::Get()->GetWorkspaceRef(), FakeLoginData::kDefaultIID);
        login_ = static_cast<FakeLoginData*>(login.get());
        // A fatal failure in SetUp skips the test body, so no test goes on with a null login_.
        ASSERT_NE(login_, nullptr);
    }

    void TearDown() override
    {
        // Reverse order of creation: the text builder refers to the document builder and must go
        // first.
        text_.reset();
        builder_.reset();
        DamServerTest::TearDown();
    }

    fs::path WriteEps(const std::string& name)
    {
        const fs::path file = files_ / name;
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before its path is returned. The bounding box makes it a 20 by 10 image.
        std::ofstream(file) << "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 20 10\n%%EndComments\nshowpage\n";
        return file;
    }

    hs::UID Spread() const { return builder_->GetSpreads().front(); }
    hs::UIDRef Ref(hs::UID uid) const { return hs::UIDRef(builder_->GetDataBase(), uid); }

    // A graphic frame on the first page with the file placed in it.
    KelPageItem PlacedFrame(const fs::path& file, int eiId = 0)
    {
        KelPageItem frame(Ref(builder_->AddFrame(Spread(), {10, 10, 60, 60})));
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(frame.PlaceFile(file.wstring(), false, false)) << file;
        frame.SetEiId(eiId);
        return frame;
    }

    // In these tests type 1 marks a page's EI and type 4 one that is not a page's.
    void AddEi(int eiId, int type)
    {
        document_.SetEiInfo(eiId, 0, 0, false, false);
        document_.SetEiType(eiId, type);
    }

    // Optional, so that the builders can be created in SetUp after the fakes and destroyed in
    // TearDown before the base fixture.
    std::optional<hs::DocBuilder> builder_;
    std::optional<hs::TextBuilder> text_;
    KelDocument document_;
    FakeLoginData* login_ = nullptr;
};

TEST_F(BinariesToDAMTest, ANewRecordTakesTheFirstFileTypeOfTheStore)
{
    const ZelBinariesToDAM record;
    EXPECT_EQ(record.binaryType, kImages);
    EXPECT_EQ(record.choice, 0);
    EXPECT_FALSE(record.mandatory);
    EXPECT_TRUE(record.fileName.empty() && record.filePath.empty() && record.linkKey.empty());
}

TEST_F(BinariesToDAMTest, ALinkedEpsImageFillsTheRecordFromItsFileAndPage)
{
    const fs::path eps = WriteEps("logo one.eps");
    const KelPageItem frame = PlacedFrame(eps);
    ZelBinariesToDAM record;
    ASSERT_TRUE(record.Fill(document_, frame));
    EXPECT_EQ(record.fileName, L"logo one.eps");
    EXPECT_EQ(record.filePath, eps.wstring());
    EXPECT_EQ(record.pageName, L"1");
    EXPECT_EQ(record.linkKey.rfind(L"file://", 0), 0u) << std::string(record.linkKey.begin(), record.linkKey.end());
    // The key is a URI, in which the space of the file name may be written encoded, so only the
    // part before it is looked for.
    EXPECT_NE(record.linkKey.find(L"logo"), std::wstring::npos);
    EXPECT_EQ(record.frame.GetUIDRef(), frame.GetUIDRef());
    EXPECT_EQ(record.choice, 0) << "DAM option off";
    EXPECT_EQ(record.binaryType, kImages) << "no virtual path: the first file type stays";
    EXPECT_FALSE(record.mandatory);

    // A second frame with the same file: the key identifies the file and not the frame.
    ZelBinariesToDAM second;
    ASSERT_TRUE(second.Fill(document_, PlacedFrame(eps)));
    EXPECT_EQ(second.linkKey, record.linkKey) << "one file, one key";

    // The option is read on each Fill, so the same frame now starts with choice 1.
    login_->damOption = true;
    ZelBinariesToDAM withOption;
    ASSERT_TRUE(withOption.Fill(document_, frame));
    EXPECT_EQ(withOption.choice, 1);
}

TEST_F(BinariesToDAMTest, PlacedRasterPdfAndEpsFilesGiveARecordAndOtherFramesNone)
{
    // A minimal PDF with a single page of 30 by 20.
    const fs::path pdf = WriteText("page.pdf", "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                                               "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
                                               "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 30 20] >> endobj\n"
                                               "trailer << /Root 1 0 R >>\n%%EOF\n");
    for (const fs::path& file : {WritePng("photo.png", 8), pdf, WriteEps("logo.eps")}) {
        ZelBinariesToDAM record;
        EXPECT_TRUE(record.Fill(document_, PlacedFrame(file))) << file;
        EXPECT_EQ(record.filePath, file.wstring());
    }

    const KelPageItem empty(Ref(builder_->AddFrame(Spread(), {0, 0, 10, 10})));
    const KelPageItem text(Ref(text_->AddTextFrame(Spread(), {0, 0, 30, 30})));
    for (const KelPageItem& frame : {empty, text}) {
        ZelBinariesToDAM record;
        EXPECT_FALSE(record.Fill(document_, frame));
        EXPECT_TRUE(record.fileName.empty());
        // The frame is stored even when Fill returns false, while the file name stays empty.
        EXPECT_EQ(record.frame.GetUIDRef(), frame.GetUIDRef());
    }
}

TEST_F(BinariesToDAMTest, TheBinaryTypeOfTheFramesVirtualPathInTheDocumentsUnitWins)
{
    // The unit's id is 3, which SetCeId below must match for its paths to be used. The loop fills
    // up the row to 16 values.
    std::vector<SimValue> unit{I(3), S(L"Diario"), I(102), I(1)};
    for (int element = 4; element <= 15; ++element)
        unit.push_back(I(100 + element));
    server_.SetAnswer(7, ListAnswer({ValueRow(std::move(unit))}));
    // The path id is the first value of a row and the binary type the last.
    server_.SetAnswer(188, ListAnswer({ValueRow({I(71), S(L"Fotos"), I(72), S(L"/a"), S(L"/b"), I(kVideos)}),
                                       ValueRow({I(73), S(L"Sin tipo"), I(72), S(L"/a"), S(L"/b"), I(0)})}));
    document_.SetCeId(3);
    const fs::path eps = WriteEps("a.eps");
    // Path 71 carries kVideos and wins. Path 73 has type 0, path 99 is not in the list and 0 means
    // no path, so these three keep the record's first type, kImages.
    for (const auto& [pathId, type] : {std::pair{71, kVideos}, std::pair{73, kImages}, std::pair{99, kImages},
                                       std::pair{0, kImages}}) {
        KelPageItem frame = PlacedFrame(eps);
        frame.SetVirtualPathId(pathId);
        ZelBinariesToDAM record;
        ASSERT_TRUE(record.Fill(document_, frame));
        EXPECT_EQ(record.binaryType, type) << "path " << pathId;
    }
}

// Setting s of the document, the frame's EI and its type: mandatory exactly when s is set and the
// EI (0 or a page's EI counting as none) is not a page's.
TEST_F(BinariesToDAMTest, MandatoryFollowsTheDocumentSettingAndTheEditorialItemType)
{
    AddEi(30, 1);
    AddEi(31, 4);
    const fs::path eps = WriteEps("a.eps");
    struct Row {
        int setting;
        int eiId;
        bool mandatory;
    };
    // With setting 1, EI 31 of type 4 is mandatory, while no EI and the page EI 30 are not.
    // Setting 5 shows that any value but 0 tested here switches the rule on.
    const Row rows[] = {{0, 31, false}, {1, 31, true}, {1, 0, false}, {1, 30, false}, {5, 31, true}};
    for (const Row& row : rows) {
        document_.SetBinaryEiLink(row.setting);
        KelPageItem frame = PlacedFrame(eps, row.eiId);
        ZelBinariesToDAM record;
        ASSERT_TRUE(record.Fill(document_, frame));
        EXPECT_EQ(record.mandatory, row.mandatory) << row.setting << " " << row.eiId;
        // The DAM option is off, so a choice of 1 can only come from the mandatory rule.
        EXPECT_EQ(record.choice, row.mandatory ? 1 : 0);
        frame.SetBinaryId(12);
        ZelBinariesToDAM again;
        ASSERT_TRUE(again.Fill(document_, frame));
        EXPECT_EQ(again.choice, row.mandatory ? -1 : 0) << "a mandatory image with an asset id starts ignored";
    }
}

// An anchored frame does not sit on the page itself, so the EI that counts is that of the text
// frame showing its story.
TEST_F(BinariesToDAMTest, AnAnchoredFrameTakesTheEditorialItemOfTheFrameHoldingItsStory)
{
    AddEi(31, 4);
    AddEi(30, 1);
    document_.SetBinaryEiLink(1);
    const hs::UID story = text_->AddStory("ab");
    KelPageItem holder(Ref(text_->AddTextFrame(Spread(), {0, 0, 200, 200}, story)));
    const hs::UID inlineItem = text_->AddInline(story, 1, {0, 0, 20, 20});
    // The inline item only wraps the anchored frame; the frame that can take a file is its first
    // child.
    KelPageItem anchored(ZiPageItem(Ref(inlineItem)).GetFirstChildRef());
    ASSERT_TRUE(anchored.PlaceFile(WriteEps("in.eps").wstring(), false, false));

    for (const auto& [holderEi, ownEi, mandatory] :
         {std::tuple{31, 0, true}, std::tuple{31, 30, true}, std::tuple{30, 0, false}, std::tuple{0, 0, false}}) {
        holder.SetEiId(holderEi);
        anchored.SetEiId(ownEi);
        ZelBinariesToDAM record;
        ASSERT_TRUE(record.Fill(document_, anchored));
        EXPECT_EQ(record.mandatory, mandatory) << holderEi << " " << ownEi;
    }
}

} // namespace binaries_to_dam_test
