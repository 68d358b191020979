// Node images placed by the content updater: archived previews extracted only under plain names,
// the old image deleted when there is nothing to place, preview naming and the link written back,
// the image transform's requirements, and moving a text range.

#include "InDesignModel/ContentManager/ZelContentUpdater.h"

#include "ContentUpdaterFixture.h"
#include "ContentUpdaterTestSupport.h"
#include "common/VyXMLChConv.h"
#include "common/XercesTestEnvironment.h"
#include "common/ZelCompression.h"
#include "commonZi/ContentManager/CVyKelXMLGenerator.h"
#include "commonZi/KelPageItem.h"
#include "host/documents/IDocument.h"
#include "host/base/IDFile.h"
#include "host/geometry/PMMatrix.h"
#include "host/layout/IGeometry.h"
#include "host/layout/IHierarchy.h"
#include "host/layout/ITransform.h"
#include "host/links/IImageAttributes.h"
#include "host/links/IPlacedImage.h"
#include "host/links/LinkIDs.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableModel.h"
#include "host/text/IOwnedItemStrand.h"
#include "host/text/TextIDs.h"
#include "host/text/RangeData.h"

#include <Magick++.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNodeList.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zel_content_updater_images_test
{

using content_updater_test_support::ParsedNode;

// A null pointer gives an empty string, so callers can compare attribute values and tag names
// without a check first. Other text passes through a wide string and a filesystem path to become
// narrow, the same route the expected paths take with string().
std::string Utf8(const XMLCh* text)
{
    return text != nullptr ? std::filesystem::path(VyXMLChConv(text).GetWideText()).string() : std::string();
}

class ZelContentUpdaterImagesTest : public ContentUpdaterFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first. The folder name below joins the run's random seed and the
        // test's name, so two tests of one run do not share a folder.
        ContentUpdaterFixture::SetUp();
        root_ = std::filesystem::temp_directory_path() /
                ("zel-updater-images-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder of the same name may be left from an earlier run that was cut short. Its files
        // would show up in Files(), so it is cleared before the new one is made.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "previews");
        // ImageMagick has to be initialised before Png() builds an image. A function-local static
        // runs the lambda on the first SetUp of the process and not again for later tests.
        static const bool initialised = [] {
            Magick::InitializeMagick(nullptr);
            return true;
        }();
        (void)initialised;
    }
    void TearDown() override
    {
        // The updater is reset while the folder named in its context still exists and before the
        // base fixture is torn down. Keep this order when adding steps.
        ResetUpdater();
        std::filesystem::remove_all(root_);
        ContentUpdaterFixture::TearDown();
    }

    // A 20 x 10 PNG image.
    std::string Png() const
    {
        const std::filesystem::path file = root_ / "source.png";
        Magick::Image image(Magick::Geometry(20, 10), Magick::Color("red"));
        // The "png:" prefix fixes the format written, whatever the extension of the file name.
        image.write("png:" + file.string());
        std::ifstream in(file, std::ios::binary);
        // The extra parentheses round the first iterator are needed: without them the line would
        // declare a function called bytes instead of reading the file.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::filesystem::remove(file);
        return bytes;
    }

    // An editor archive holding the entries.
    std::wstring Archive(const std::vector<std::pair<std::wstring, std::string>>& entries) const
    {
        // The name is fixed, so a second call within one test would write to the same path as the
        // first. A test puts all its entries into one call.
        const std::filesystem::path path = root_ / "editor.zip";
        ZelCompression archive(path.wstring());
        EXPECT_TRUE(archive.OpenForWrite());
        for (const auto& [name, bytes] : entries)
            archive.AddEntry(name, bytes.data(), bytes.size());
        // The archive is closed before its path is handed out, so that whoever opens it next finds
        // a finished file.
        archive.Close();
        return path.wstring();
    }

    hs::UIDRef Frame()
    {
        // The rectangle is left, top, right, bottom: a frame 100 wide and 50 high on the first
        // spread, the same 2 to 1 shape as the 20 x 10 PNG.
        return hs::UIDRef(Builder().GetDataBase(), Builder().AddFrame(Builder().GetSpreads().front(), {0, 0, 100, 50}));
    }

    static hs::int32 Children(const hs::UIDRef& frame)
    {
        // An item without a hierarchy gives -1, not 0, so a test that expects an empty frame
        // cannot pass on an item that has no hierarchy at all.
        const hs::InterfacePtr<hs::IHierarchy> hierarchy(frame, hs::IID_IHIERARCHY);
        return hierarchy ? hierarchy->GetChildCount() : -1;
    }

    // Places a PNG into the frame and gives its image the pixel size and resolution (dpi); the image.
    hs::UID PlaceImageOf(hs::UID frame, hs::uint32 width, hs::uint32 height, hs::uint32 dpi)
    {
        // The frame's UID is part of the file name, so images placed into different frames of one
        // test have separate files.
        const std::filesystem::path file = root_ / ("image-" + std::to_string(frame) + ".png");
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before the next line places it.
        std::ofstream(file, std::ios::binary) << Png();
        const hs::UID image = Builder().AddPlacedFile(frame, hs::IDFile(file.wstring()));
        const hs::InterfacePtr<hs::IPlacedImage> placed(Ref(image), hs::IID_IPLACEDIMAGE);
        // Callers compare the result with kInvalidUID, so a placed item that is not an image ends
        // here instead of reaching the attributes below.
        if (!placed)
            return hs::kInvalidUID;
        // The attributes belong to the image data object, not to the placed item, hence the step
        // through GetImageDataUID. The file itself stays 20 x 10 pixels; the size and resolution
        // the transform tests reckon with come from these tags.
        const hs::InterfacePtr<hs::IImageAttributes> attributes(Ref(placed->GetImageDataUID()),
                                                                hs::IID_IIMAGEATTRIBUTES);
        attributes->SetTag(hs::kImageTagWidth, width);
        attributes->SetTag(hs::kImageTagHeight, height);
        // The resolution is stored as fixed point with 16 fraction bits, so 144 dpi becomes 144 *
        // 65536 = 9437184. The width and height above are plain integers.
        attributes->SetTag(hs::kImageTagXResolution, dpi << 16);
        attributes->SetTag(hs::kImageTagYResolution, dpi << 16);
        return image;
    }

    hs::PMMatrix InnerToParent(hs::UID item)
    {
        // An item without a transform yields a default matrix instead of failing, so a test comes
        // to grief at the comparison and not in this helper.
        const hs::InterfacePtr<hs::ITransform> transform(Ref(item), hs::IID_ITRANSFORM);
        return transform ? transform->GetInnerToParentMatrix() : hs::PMMatrix();
    }

    static void ExpectNear(const hs::PMMatrix& actual, const hs::PMMatrix& expected, double tolerance)
    {
        // The values are compared one by one, so a failure names its index: 0 to 3 are A, B, C and
        // D, 4 and 5 are the translation. The tolerance is absolute and the same for scale and
        // offset.
        const double a[] = {actual.A(), actual.B(), actual.C(), actual.D(), actual.TX(), actual.TY()};
        const double e[] = {expected.A(), expected.B(), expected.C(), expected.D(), expected.TX(), expected.TY()};
        for (int i = 0; i < 6; ++i) {
            EXPECT_NEAR(a[i], e[i], tolerance) << "matrix value " << i;
        }
    }

    // Every regular file under the temporary root, relative to it.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> files;
        // Folders are skipped, so the empty previews folder from SetUp does not appear. The
        // iteration order is unspecified, so comparing the result with a literal list is reliable
        // just for one file or none.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root_))
            if (entry.is_regular_file())
                files.push_back(entry.path().lexically_relative(root_).string());
        return files;
    }

    // Holds the archive, the extracted previews and the files placed by PlaceImageOf. SetUp
    // creates it and TearDown deletes it with its contents.
    std::filesystem::path root_;
};

TEST_F(ZelContentUpdaterImagesTest, PreviewsAreExtractedOnlyUnderOnePlainFileName)
{
    // The names cover a step up in the middle, steps up at the front, an absolute path, a
    // subfolder, a bare parent folder and no name at all.
    const std::wstring unsafe[] = {L"inl_/../x.png", L"../../evil.png", L"/abs.png", L"a/b.png", L"..", L""};
    std::vector<std::pair<std::wstring, std::string>> entries;
    // The empty name and the bare ".." get no entry. The other four really are in the archive, so
    // an empty result for them comes from the name being refused and not from an entry that cannot
    // be found.
    for (const std::wstring& name : unsafe)
        if (!name.empty() && name != L"..")
            entries.emplace_back(L"previews/" + name, "bytes");
    entries.emplace_back(L"previews/good.png", "good");
    const std::wstring archive = Archive(entries);
    // This folder does not exist yet. That lets the test see both that refused names create no
    // file and that a good name creates the folder.
    const std::filesystem::path folder = root_ / "previews" / "inner";
    Updater().SetContext(true, archive, folder.wstring());
    const hs::UIDRef frame = Frame();
    for (const std::wstring& name : unsafe) {
        // ExtractPreview receives just the frame, so the name under test has to be recorded on the
        // frame first.
        KelPageItem(frame).SetPreviewName(name);
        EXPECT_EQ(Updater().ExtractPreview(frame), L"") << std::filesystem::path(name).string();
    }
    EXPECT_EQ(Files(), std::vector<std::string>{"editor.zip"}) << "nothing written anywhere";

    // The same archive and folder now yield a file, which shows that the refusals above were due
    // to the names.
    KelPageItem(frame).SetPreviewName(L"good.png");
    EXPECT_EQ(Updater().ExtractPreview(frame), (folder / "good.png").wstring()) << "missing folders are made";
    // The file extracted a moment ago is still on disk, yet with the first argument false the
    // result is empty: the switch is honoured before an existing file is.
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
    // The archive is searched under the name in the node, p.png. Afterwards the node and the
    // frame's record carry a new name built from the last argument and the index: 100 and 3 give
    // prev_100_3.png.
    Updater().PlaceImage(frame, placed.Root(), 3, kSObjectTypeEditorialItem, 100);
    ASSERT_EQ(Children(frame), 1) << "the archived preview is placed";
    const XERCES_CPP_NAMESPACE::DOMElement* graphic =
        static_cast<const XERCES_CPP_NAMESPACE::DOMElement*>(placed.Root()->getFirstChild());
    // The link points at the extracted file under its archived name, while the preview attribute
    // next to it already holds the new name.
    EXPECT_EQ(Utf8(graphic->getAttribute(u"src")), "file://" + (folder / "p.png").string());
    EXPECT_EQ(Utf8(graphic->getAttribute(u"preview")), "prev_100_3.png");
    const KelPageItem record(frame);
    EXPECT_EQ(record.GetPreviewName(), L"prev_100_3.png");
    EXPECT_TRUE(record.HasPreview());
    EXPECT_EQ(record.GetTagIndex(), 3);

    // With previews off and no graphic in the node there is nothing to place, but the frame still
    // holds the image from the first half. The deletion checked below depends on that.
    Updater().SetContext(false, archive, folder.wstring());
    ParsedNode bare("<IMG>text</IMG>");
    Updater().PlaceImage(frame, bare.Root(), 4, kSObjectTypeEditorialItem, 100);
    EXPECT_EQ(Children(frame), 0) << "the old image is deleted";
    // The node began with text alone, so finding an element as first child means one was inserted
    // ahead of the text. The tag name is checked before the attributes are relied on.
    const auto* created = static_cast<const XERCES_CPP_NAMESPACE::DOMElement*>(bare.Root()->getFirstChild());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(Utf8(created->getTagName()), "GRAPHIC") << "an empty graphic comes first";
    EXPECT_EQ(Utf8(created->getAttribute(u"preview")), "prev_100_4.png");
    // getAttribute returns an empty string both for a missing and for an empty attribute. Asking
    // for the attribute node tells the two apart.
    EXPECT_EQ(created->getAttributeNode(u"src"), nullptr) << "no child: src untouched";
}

TEST_F(ZelContentUpdaterImagesTest, TheTransformNeedsAnImageAndEveryRecordedValue)
{
    const std::wstring archive = Archive({{L"previews/p.png", Png()}});
    const hs::UIDRef frame = Frame();
    // The matrix and the height are complete and previewwidth alone is left out, so the refusal
    // further down can be pinned on that one value.
    ParsedNode empty("<GRAPHIC mat00='1' mat10='0' mat01='0' mat11='1' mat02='0' mat12='0' previewheight='10'/>");
    // The frame has no child yet, and both modes fail: the recorded matrix (false) and fitting
    // (true) alike need an image to work on.
    EXPECT_FALSE(Updater().ApplyImageTransform(frame, empty.Root(), false)) << "no image";
    EXPECT_FALSE(Updater().ApplyImageTransform(frame, empty.Root(), true)) << "nothing to fit";

    Updater().SetContext(true, archive, (root_ / "previews").wstring());
    ParsedNode node("<IMG><GRAPHIC preview='p.png'/></IMG>");
    Updater().PlaceImage(frame, node.Root(), 3, kSObjectTypeEditorialItem, 100);
    ASSERT_EQ(Children(frame), 1);
    // The image is there now, so the missing width is what stops the recorded matrix. Fitting
    // succeeds with the same element because it does not need the recorded values.
    EXPECT_FALSE(Updater().ApplyImageTransform(frame, empty.Root(), false)) << "no previewwidth";
    EXPECT_TRUE(Updater().ApplyImageTransform(frame, empty.Root(), true)) << "fitting needs only the image";
}

TEST_F(ZelContentUpdaterImagesTest, APreviewOfHalfThePixelsAtTwiceTheResolutionKeepsTheRecordedScale)
{
    // The frame lies away from the origin on purpose, so that an offset not counted from its top
    // left corner would show.
    const hs::UID frame = Builder().AddFrame(Builder().GetSpreads().front(), {10, 20, 110, 70});
    const hs::UID image = PlaceImageOf(frame, 200, 100, 144);
    ASSERT_NE(image, hs::kInvalidUID);
    // 100 x 50 preview pixels of a 200 x 100 pixel image at 144 dpi: scale factors 1 and 1.
    ParsedNode graphic("<GRAPHIC mat00='2' mat10='0.25' mat01='-0.5' mat11='3' mat02='7' mat12='9' "
                       "previewwidth='100' previewheight='50'/>");
    // The factor on each axis is preview pixels / image pixels * dpi / 72: 100 / 200 * 144 / 72 =
    // 1 across and 50 / 100 * 144 / 72 = 1 down. The recorded scale therefore comes through
    // unchanged.
    ASSERT_TRUE(Updater().ApplyImageTransform(Ref(frame), graphic.Root(), false));
    const hs::PMRect bounds = hs::InterfacePtr<hs::IGeometry>(Ref(frame), hs::IID_IGEOMETRY)->GetPathBoundingBox();
    // mat00, mat10, mat01 and mat11 fill A, B, C and D in that order; their unequal values would
    // expose a swap. The recorded offset 7, 9 counts from the frame's corner, so the bounds' left
    // and top are added.
    ExpectNear(InnerToParent(image), hs::PMMatrix(2, 0.25, -0.5, 3, 7 + bounds.Left(), 9 + bounds.Top()), 1e-12);

    // The same preview of an image at 72 dpi: half the scale on both axes.
    ParsedNode identity("<GRAPHIC mat00='1' mat10='0' mat01='0' mat11='1' mat02='0' mat12='0' "
                        "previewwidth='100' previewheight='50'/>");
    // At 72 dpi the factor is 100 / 200 * 72 / 72 = 0.5. This frame starts at the origin, so no
    // offset is added.
    const hs::UID plain = PlaceImageOf(Builder().AddFrame(Builder().GetSpreads().front(), {0, 0, 100, 50}), 200, 100, 72);
    // The new frame's UID was not kept above, so it is fetched as the parent of the placed image.
    const hs::UID plainFrame = hs::InterfacePtr<hs::IHierarchy>(Ref(plain), hs::IID_IHIERARCHY)->GetParentUID();
    ASSERT_TRUE(Updater().ApplyImageTransform(Ref(plainFrame), identity.Root(), false));
    ExpectNear(InnerToParent(plain), hs::PMMatrix(0.5, 0, 0, 0.5, 0, 0), 1e-12);
}

TEST_F(ZelContentUpdaterImagesTest, TheStoryWalkersMatrixOfARotatedScaledCellImageIsRebuiltExactly)
{
    // The source: a graphic cell turned by 90 degrees holding a 200 x 100 pixel image at 144 dpi,
    // itself turned, scaled by 1.5 and moved.
    const hs::UID textFrame = Text().AddTextFrame(Builder().GetSpreads().front(), {0, 0, 400, 600});
    const hs::UID story = Text().StoryOf(textFrame);
    Text().Insert(story, 0, "T");
    const hs::UID table = Text().AddTable(story, 1, 1, 2);
    const hs::PMRect cellBounds{5, 8, 105, 58};
    const hs::UID cellFrame = Text().AddGraphicCell(table, {0, 1}, cellBounds);
    ASSERT_NE(cellFrame, hs::kInvalidUID);
    const hs::UID source = PlaceImageOf(cellFrame, 200, 100, 144);
    ASSERT_NE(source, hs::kInvalidUID);
    // A quarter turn of the frame plus a move by 30, 40. The image matrix below is a quarter turn
    // too, with scale 1.5 and a move by 10, 20, so mixing up the two matrices or their axes
    // changes the result.
    const hs::PMMatrix frameMatrix(0, 1, -1, 0, 30, 40);
    const hs::PMMatrix imageMatrix(0, 1.5, -1.5, 0, 10, 20);
    Builder().SetInnerToParent(source, imageMatrix);
    Builder().SetInnerToParent(cellFrame, frameMatrix);
    KelPageItem(Ref(cellFrame)).SetPreviewName(L"inl_cell.png");

    // Xerces must be initialised before the generator creates its DOM document.
    EnsureXercesInitialised();
    CVyKelXMLGenerator generator;
    XERCES_CPP_NAMESPACE::DOMElement* node = generator.GetDocument()->createElement(u"NODE");
    generator.GetDocument()->getDocumentElement()->getFirstElementChild()->appendChild(node);
    const hs::InterfacePtr<hs::ITextModel> model = Text().Model(story);
    // The range stops one short of the thread's span, which leaves out the closing carriage return
    // of the story.
    generator.WriteTextRange(Ref(story), hs::RangeData(0, model->GetPrimaryStoryThreadSpan() - 1), node, 6, 12);
    XERCES_CPP_NAMESPACE::DOMNodeList* graphics = node->getElementsByTagName(u"GRAPHIC");
    ASSERT_EQ(graphics->getLength(), 1U);
    const auto* graphic = static_cast<const XERCES_CPP_NAMESPACE::DOMElement*>(graphics->item(0));

    // The rebuilt: a new frame of the same bounds and turn with the same image placed.
    const hs::UID target = Builder().AddFrame(Builder().GetSpreads().front(), cellBounds);
    // The target gets the frame's turn but not the image's matrix, so the image's turn, scale and
    // offset can come from the written GRAPHIC element alone.
    Builder().SetInnerToParent(target, frameMatrix);
    const hs::UID rebuilt = PlaceImageOf(target, 200, 100, 144);
    ASSERT_TRUE(Updater().ApplyImageTransform(Ref(target), graphic, false));
    ExpectNear(InnerToParent(rebuilt), InnerToParent(source), 1e-9);
    // The comparison with the source could pass if both images shared a wrong matrix, so the known
    // values are checked as well. The tolerance is wider than in the test above, since the numbers
    // have been through attribute text.
    ExpectNear(InnerToParent(rebuilt), imageMatrix, 1e-9);
}

TEST_F(ZelContentUpdaterImagesTest, AGraphicCellGetsAFrameWithTheArchivedPreview)
{
    const std::wstring archive = Archive({{L"previews/inl_cell.png", Png()}});
    Updater().SetContext(true, archive, (root_ / "previews").wstring());
    const hs::UID story = Text().AddStory("xy");
    const hs::InterfacePtr<hs::ITextModel> model = Text().Model(story);
    // The cells are listed out of order, the graphic cell 0:1 before the text cell 0:0, so content
    // has to go by the address and not by its place in the node.
    const ParsedNode node("<T><?TABLE on:1:1:2:0:0?><?TABLECELL on:0:1:1:1?><GRAPHIC preview='inl_cell.png'/>"
                          "<?TABLECELL off?><?TABLECELL on:0:0:1:1?>t<?TABLECELL off?><?TABLE off?></T>");
    // Writing starts behind the two characters of the story, so the table's anchor is expected at
    // position 2.
    hs::int32 start = 2;
    hs::int32 count = 0;
    ASSERT_TRUE(Updater().WriteNodeContent(node.Root(), model.get(), start, count, 0, nullptr));
    // The "t" of the text cell is not part of the count, which covers what was added to the main
    // text.
    EXPECT_EQ(count, 1) << "only the anchor counts";
    const hs::InterfacePtr<hs::IOwnedItemStrand> strand(static_cast<hs::IOwnedItemStrand*>(
        model->QueryStrand(hs::kOwnedItemStrandBoss, hs::IID_IOWNEDITEMSTRAND)));
    // The anchor at position 2 owns the table frame, and the table model is reached through it.
    const hs::InterfacePtr<hs::ITableFrame> tableFrame(
        hs::UIDRef(Builder().GetDataBase(), strand->GetOwnedUID(2, hs::kTableFrameBoss)), hs::IID_ITABLEFRAME);
    ASSERT_TRUE(tableFrame);
    const hs::InterfacePtr<hs::ITableModel> table(tableFrame->GetModelRef(), hs::IID_ITABLEMODEL);
    EXPECT_EQ(table->GetCellContentType({0, 1}), hs::kGraphicCellContentBoss);
    EXPECT_EQ(table->GetCellContentType({0, 0}), hs::kTextCellContentBoss);
    // The cell is created by the walk, so its frame is looked up from the table afterwards. One
    // child and the recorded name show that the preview was found and placed in it.
    const hs::UIDRef frame(Builder().GetDataBase(), table->GetGraphicCellFrame({0, 1}));
    ASSERT_NE(frame.GetUID(), hs::kInvalidUID);
    EXPECT_EQ(Children(frame), 1) << "the preview is placed";
    EXPECT_EQ(KelPageItem(frame).GetPreviewName(), L"inl_cell.png");
}

TEST_F(ZelContentUpdaterImagesTest, AnInlineFindsItsArchivedPreviewOnlyUnderAnInlineName)
{
    // Both previews are in the archive, so a different outcome for the two inlines comes from
    // their names alone.
    const std::wstring archive = Archive({{L"previews/prev_1_2.png", Png()}, {L"previews/inl_a.png", Png()}});
    Updater().SetContext(true, archive, (root_ / "previews").wstring());
    const hs::UID story = Text().AddStory("ab");
    const hs::InterfacePtr<hs::ITextModel> model = Text().Model(story);
    const ParsedNode node("<T><GRAPHIC inlineid='1' width='20' height='10' preview='prev_1_2.png'/>"
                          "<GRAPHIC inlineid='2' width='20' height='10' preview='inl_a.png'/></T>");
    hs::int32 start = 0;
    hs::int32 count = 0;
    ASSERT_TRUE(Updater().WriteNodeContent(node.Root(), model.get(), start, count, 0, nullptr));
    EXPECT_EQ(count, 2);
    const hs::InterfacePtr<hs::IOwnedItemStrand> strand(static_cast<hs::IOwnedItemStrand*>(
        model->QueryStrand(hs::kOwnedItemStrandBoss, hs::IID_IOWNEDITEMSTRAND)));
    // Goes from the anchor to the inline object and on to its single child frame. No inline, no
    // child or more than one child gives an empty reference, which the assertions below catch.
    const auto frameAt = [&](hs::int32 position) {
        const hs::InterfacePtr<hs::IHierarchy> item(Ref(strand->GetOwnedUID(position, hs::kInlineBoss)),
                                                    hs::IID_IHIERARCHY);
        return item && item->GetChildCount() == 1 ? Ref(item->GetChildUID(0)) : hs::UIDRef();
    };
    const hs::UIDRef renamed = frameAt(0);
    const hs::UIDRef kept = frameAt(1);
    ASSERT_NE(renamed.GetUID(), hs::kInvalidUID);
    ASSERT_NE(kept.GetUID(), hs::kInvalidUID);
    // The prev_ name is replaced by a new inl_ name before the archive is searched, and nothing is
    // stored under the new name. The frame exists but stays empty.
    EXPECT_EQ(Children(renamed), 0) << "a fresh inl_ name finds no preview";
    EXPECT_TRUE(KelPageItem(renamed).GetPreviewName().starts_with(L"inl_"));
    EXPECT_EQ(Children(kept), 1) << "the archived preview is placed";
    EXPECT_EQ(KelPageItem(kept).GetPreviewName(), L"inl_a.png");
    // The prev_ entry was not extracted either, although the archive holds it.
    EXPECT_FALSE(std::filesystem::exists(root_ / "previews" / "prev_1_2.png"));
}

TEST_F(ZelContentUpdaterImagesTest, ATextRangeMovesToTheTargetAfterItIsTakenOut)
{
    const hs::UID story = Text().AddStory("abcd");
    const hs::InterfacePtr<hs::ITextModel> model = Text().Model(story);
    // The target counts in the text without the range: taking "a" out of "abcd" leaves "bcd", and
    // position 2 there gives "bcad". Counted in the old text it would have been "bacd".
    ASSERT_TRUE(MoveTextRange(model.get(), 0, 1, 2));
    EXPECT_EQ(model->GetText(0, model->TotalLength()).GetUTF16(), u"bcad\r");
    // Position 10 lies beyond the five characters, closing return included. The move is refused
    // and the text stays as it was.
    EXPECT_FALSE(MoveTextRange(model.get(), 10, 1, 0)) << "a range outside the text";
    EXPECT_EQ(model->GetText(0, model->TotalLength()).GetUTF16(), u"bcad\r");
}

} // namespace zel_content_updater_images_test
