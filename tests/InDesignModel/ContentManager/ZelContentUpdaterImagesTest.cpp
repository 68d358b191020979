// Node images placed by the content updater: archived previews extracted only under plain names,
// the old image deleted when there is nothing to place, preview naming and the link written back,
// the image transform's requirements, and moving a text range.

#include "InDesignModel/ContentManager/ZelContentUpdater.h"

#include "ContentUpdaterFixture.h"
#include "ContentUpdaterTestSupport.h"
#include "common/VyXMLChConv.h"
#include "common/ZelCompression.h"
#include "commonZi/KelPageItem.h"
#include "host/documents/IDocument.h"
#include "host/layout/IHierarchy.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableModel.h"
#include "host/text/IOwnedItemStrand.h"
#include "host/text/TextIDs.h"

#include <Magick++.h>

#include <xercesc/dom/DOMElement.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zel_content_updater_images_test
{

using content_updater_test_support::ParsedNode;

std::string Utf8(const XMLCh* text)
{
    return text != nullptr ? std::filesystem::path(VyXMLChConv(text).GetWideText()).string() : std::string();
}

class ZelContentUpdaterImagesTest : public ContentUpdaterFixture
{
protected:
    void SetUp() override
    {
        ContentUpdaterFixture::SetUp();
        root_ = std::filesystem::temp_directory_path() /
                ("zel-updater-images-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "previews");
        static const bool initialised = [] {
            Magick::InitializeMagick(nullptr);
            return true;
        }();
        (void)initialised;
    }
    void TearDown() override
    {
        ResetUpdater();
        std::filesystem::remove_all(root_);
        ContentUpdaterFixture::TearDown();
    }

    // A 20 x 10 PNG image.
    std::string Png() const
    {
        const std::filesystem::path file = root_ / "source.png";
        Magick::Image image(Magick::Geometry(20, 10), Magick::Color("red"));
        image.write("png:" + file.string());
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::filesystem::remove(file);
        return bytes;
    }

    // An editor archive holding the entries.
    std::wstring Archive(const std::vector<std::pair<std::wstring, std::string>>& entries) const
    {
        const std::filesystem::path path = root_ / "editor.zip";
        ZelCompression archive(path.wstring());
        EXPECT_TRUE(archive.OpenForWrite());
        for (const auto& [name, bytes] : entries)
            archive.AddEntry(name, bytes.data(), bytes.size());
        archive.Close();
        return path.wstring();
    }

    hs::UIDRef Frame()
    {
        return hs::UIDRef(Builder().GetDataBase(), Builder().AddFrame(Builder().GetSpreads().front(), {0, 0, 100, 50}));
    }

    static hs::int32 Children(const hs::UIDRef& frame)
    {
        const hs::InterfacePtr<hs::IHierarchy> hierarchy(frame, hs::IID_IHIERARCHY);
        return hierarchy ? hierarchy->GetChildCount() : -1;
    }

    // Every regular file under the temporary root, relative to it.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root_))
            if (entry.is_regular_file())
                files.push_back(entry.path().lexically_relative(root_).string());
        return files;
    }

    std::filesystem::path root_;
};

TEST_F(ZelContentUpdaterImagesTest, PreviewsAreExtractedOnlyUnderOnePlainFileName)
{
    const std::wstring unsafe[] = {L"inl_/../x.png", L"../../evil.png", L"/abs.png", L"a/b.png", L"..", L""};
    std::vector<std::pair<std::wstring, std::string>> entries;
    for (const std::wstring& name : unsafe)
        if (!name.empty() && name != L"..")
            entries.emplace_back(L"previews/" + name, "bytes");
    entries.emplace_back(L"previews/good.png", "good");
    const std::wstring archive = Archive(entries);
    const std::filesystem::path folder = root_ / "previews" / "inner";
    Updater().SetContext(true, archive, folder.wstring());
    const hs::UIDRef frame = Frame();
    for (const std::wstring& name : unsafe) {
        KelPageItem(frame).SetPreviewName(name);
        EXPECT_EQ(Updater().ExtractPreview(frame), L"") << std::filesystem::path(name).string();
    }
    EXPECT_EQ(Files(), std::vector<std::string>{"editor.zip"}) << "nothing written anywhere";

    KelPageItem(frame).SetPreviewName(L"good.png");
    EXPECT_EQ(Updater().ExtractPreview(frame), (folder / "good.png").wstring()) << "missing folders are made";
    Updater().SetContext(false, archive, folder.wstring());
    EXPECT_EQ(Updater().ExtractPreview(frame), L"") << "previews off";
}

TEST_F(ZelContentUpdaterImagesTest, WithNothingToPlaceTheOldImageGoesAndTheGraphicIsNamed)
{
    const std::wstring archive = Archive({{L"previews/p.png", Png()}});
    const std::filesystem::path folder = root_ / "previews";
    const hs::UIDRef frame = Frame();
    Updater().SetContext(true, archive, folder.wstring());

    ParsedNode placed("<IMG><GRAPHIC preview='p.png'/></IMG>");
    Updater().PlaceImage(frame, placed.Root(), 3, kSObjectTypeEditorialItem, 100);
    ASSERT_EQ(Children(frame), 1) << "the archived preview is placed";
    const XERCES_CPP_NAMESPACE::DOMElement* graphic =
        static_cast<const XERCES_CPP_NAMESPACE::DOMElement*>(placed.Root()->getFirstChild());
    EXPECT_EQ(Utf8(graphic->getAttribute(u"src")), "file://" + (folder / "p.png").string());
    EXPECT_EQ(Utf8(graphic->getAttribute(u"preview")), "prev_100_3.png");
    const KelPageItem record(frame);
    EXPECT_EQ(record.GetPreviewName(), L"prev_100_3.png");
    EXPECT_TRUE(record.HasPreview());
    EXPECT_EQ(record.GetTagIndex(), 3);

    Updater().SetContext(false, archive, folder.wstring());
    ParsedNode bare("<IMG>text</IMG>");
    Updater().PlaceImage(frame, bare.Root(), 4, kSObjectTypeEditorialItem, 100);
    EXPECT_EQ(Children(frame), 0) << "the old image is deleted";
    const auto* created = static_cast<const XERCES_CPP_NAMESPACE::DOMElement*>(bare.Root()->getFirstChild());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(Utf8(created->getTagName()), "GRAPHIC") << "an empty graphic comes first";
    EXPECT_EQ(Utf8(created->getAttribute(u"preview")), "prev_100_4.png");
    EXPECT_EQ(created->getAttributeNode(u"src"), nullptr) << "no child: src untouched";
}

TEST_F(ZelContentUpdaterImagesTest, TheTransformNeedsAnImageAndEveryRecordedValue)
{
    const std::wstring archive = Archive({{L"previews/p.png", Png()}});
    const hs::UIDRef frame = Frame();
    ParsedNode empty("<GRAPHIC mat00='1' mat10='0' mat01='0' mat11='1' mat02='0' mat12='0' previewheight='10'/>");
    EXPECT_FALSE(Updater().ApplyImageTransform(frame, empty.Root(), false)) << "no image";
    EXPECT_FALSE(Updater().ApplyImageTransform(frame, empty.Root(), true)) << "nothing to fit";

    Updater().SetContext(true, archive, (root_ / "previews").wstring());
    ParsedNode node("<IMG><GRAPHIC preview='p.png'/></IMG>");
    Updater().PlaceImage(frame, node.Root(), 3, kSObjectTypeEditorialItem, 100);
    ASSERT_EQ(Children(frame), 1);
    EXPECT_FALSE(Updater().ApplyImageTransform(frame, empty.Root(), false)) << "no previewwidth";
    EXPECT_TRUE(Updater().ApplyImageTransform(frame, empty.Root(), true)) << "fitting needs only the image";
}

TEST_F(ZelContentUpdaterImagesTest, AGraphicCellGetsAFrameWithTheArchivedPreview)
{
    const std::wstring archive = Archive({{L"previews/inl_cell.png", Png()}});
    Updater().SetContext(true, archive, (root_ / "previews").wstring());
    const hs::UID story = Text().AddStory("xy");
    const hs::InterfacePtr<hs::ITextModel> model = Text().Model(story);
    const ParsedNode node("<T><?TABLE on:1:1:2:0:0?><?TABLECELL on:0:1:1:1?><GRAPHIC preview='inl_cell.png'/>"
                          "<?TABLECELL off?><?TABLECELL on:0:0:1:1?>t<?TABLECELL off?><?TABLE off?></T>");
    hs::int32 start = 2;
    hs::int32 count = 0;
    ASSERT_TRUE(Updater().WriteNodeContent(node.Root(), model.get(), start, count, 0, nullptr));
    EXPECT_EQ(count, 1) << "only the anchor counts";
    const hs::InterfacePtr<hs::IOwnedItemStrand> strand(static_cast<hs::IOwnedItemStrand*>(
        model->QueryStrand(hs::kOwnedItemStrandBoss, hs::IID_IOWNEDITEMSTRAND)));
    const hs::InterfacePtr<hs::ITableFrame> tableFrame(
        hs::UIDRef(Builder().GetDataBase(), strand->GetOwnedUID(2, hs::kTableFrameBoss)), hs::IID_ITABLEFRAME);
    ASSERT_TRUE(tableFrame);
    const hs::InterfacePtr<hs::ITableModel> table(tableFrame->GetModelRef(), hs::IID_ITABLEMODEL);
    EXPECT_EQ(table->GetCellContentType({0, 1}), hs::kGraphicCellContentBoss);
    EXPECT_EQ(table->GetCellContentType({0, 0}), hs::kTextCellContentBoss);
    const hs::UIDRef frame(Builder().GetDataBase(), table->GetGraphicCellFrame({0, 1}));
    ASSERT_NE(frame.GetUID(), hs::kInvalidUID);
    EXPECT_EQ(Children(frame), 1) << "the preview is placed";
    EXPECT_EQ(KelPageItem(frame).GetPreviewName(), L"inl_cell.png");
}

TEST_F(ZelContentUpdaterImagesTest, ATextRangeMovesToTheTargetAfterItIsTakenOut)
{
    const hs::UID story = Text().AddStory("abcd");
    const hs::InterfacePtr<hs::ITextModel> model = Text().Model(story);
    ASSERT_TRUE(MoveTextRange(model.get(), 0, 1, 2));
    EXPECT_EQ(model->GetText(0, model->TotalLength()).GetUTF16(), u"bcad\r");
    EXPECT_FALSE(MoveTextRange(model.get(), 10, 1, 0)) << "a range outside the text";
    EXPECT_EQ(model->GetText(0, model->TotalLength()).GetUTF16(), u"bcad\r");
}

} // namespace zel_content_updater_images_test
