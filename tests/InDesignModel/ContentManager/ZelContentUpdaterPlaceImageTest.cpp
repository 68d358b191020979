// Node images placed by the content updater from their sources, against the simulated content
// server: the server binary before an embedded image, the embedded image extracted into the login's
// Temp folder and removed after placing, a file that cannot be placed, fitting in a document
// without a system type, and embedded names that are not one plain file name.

#include "InDesignModel/ContentManager/ZelContentUpdater.h"

#include "ContentManagerTestSupport.h"
#include "ContentUpdaterTestSupport.h"
#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "common/VyImportImageException.h"
#include "common/VyXMLChConv.h"
#include "common/ZelCompression.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/base/IDFile.h"
#include "host/documents/IDocument.h"
#include "host/geometry/PMMatrix.h"
#include "host/layout/IGeometry.h"
#include "host/layout/IHierarchy.h"
#include "host/layout/ITransform.h"
#include "host/links/ILinkUtils.h"
#include "host/objects/UtilsBoss.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableModel.h"
#include "host/tables/TableIDs.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TextBuilder.h"
#include "host/objects/ObjectModel.h"
#include "host/text/IOwnedItemStrand.h"
#include "host/text/ITextModel.h"
#include "host/text/TextIDs.h"

#include <Magick++.h>

#include <xercesc/dom/DOMElement.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zel_content_updater_place_image_test
{

namespace fs = std::filesystem;
using content_updater_test_support::ParsedNode;

// Command code used both to set the simulated server's answer and to count its requests in the
// journal. A GRAPHIC with binaryId='5' makes the updater send it with 5 as integer parameter 0.
constexpr int kInterchange = 99;

// Null becomes an empty string, so the converter is not handed a null pointer.
std::wstring Wide(const XMLCh* text)
{
    return text != nullptr ? VyXMLChConv(text).GetWideText() : std::wstring();
}

// A 20 x 10 PNG image at 72 dpi.
std::string PngBytes(const fs::path& scratch)
{
    // The function-local static runs InitializeMagick once per process, before the first Magick
    // object is built. Later calls for other tests reuse the result.
    static const bool initialised = [] {
        Magick::InitializeMagick(nullptr);
        return true;
    }();
    (void)initialised;
    const fs::path file = scratch / "made.png";
    Magick::Image image(Magick::Geometry(20, 10), Magick::Color("blue"));
    // At 72 dpi one pixel is one point, so the image measures 20 x 10 points. The fitting test
    // depends on this for its factor of 5.
    image.density(Magick::Geometry(72, 72));
    // The "png:" prefix fixes the format whatever the file is called.
    image.write("png:" + file.string());
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(file);
    return bytes;
}

// A server answer carrying one attached file named `name`.
SimAnswer FileAnswer(const std::string& name, const std::string& bytes)
{
    // The descriptor is the name, a colon and the byte count. For "broken.png" with the bytes "not
    // an image" it reads "broken.png:12".
    return SimAnswer::Data(
        {SimValue::File("bin", name + ":" + std::to_string(bytes.size()), bytes, fs::path(name).wstring())});
}

/**
    A document saved beside "docs" in the profile folder (its system type chosen by the test) with a
    frame on its spread, the updater on it, and editor archives written into the scratch folder.
*/
class ZelContentUpdaterPlaceImageTest : public content_manager_test::ContentManagerTest
{
protected:
    // The scratch folder must exist before PngBytes writes its temporary file there. Each test
    // then works from the bytes in png_.
    void SetUp() override
    {
        ContentManagerTest::SetUp();
        fs::create_directories(Scratch());
        png_ = PngBytes(Scratch());
    }
    // The updater was built from an interface of document_, so it goes before the document closes,
    // and the base fixture comes down last. The validity check covers a test whose document was
    // never opened.
    void TearDown() override
    {
        updater_.reset();
        if (document_.IsValid())
            document_.Close();
        ContentManagerTest::TearDown();
    }

    fs::path Docs() const { return home_.Path() / "docs"; }
    fs::path Scratch() const { return home_.Path() / "scratch"; }
    // Extraction target of embedded images. The fixture does not create it; a test that needs it
    // beforehand does so itself.
    fs::path Temp() const { return LocalFolder() / "Temp"; }

    // Opens a saved document of the system type with one frame; the updater on it.
    void OpenDocument(int docType)
    {
        fs::create_directories(Docs());
        const hs::IDFile file(Docs() / "page.hsd");
        {
            // The inner scope ends the builder before the same file is opened again below.
            hs::DocBuilder builder;
            builder.AddSpread(1);
            KelDocument made(builder.GetDocument());
            made.SetDocType(docType);
            // The system type has to be stored in the document data before WriteFile, or the
            // reopened document would not carry it.
            made.SaveDocData();
            ASSERT_TRUE(builder.WriteFile(file));
            made.Close();
        }
        ASSERT_TRUE(document_.Open(file.GetFullPath(), true));
        builder_ = std::make_unique<hs::DocBuilder>(document_.GetUIDRef());
        // The frame is 100 x 50 with its corner at the origin, so a recorded translation such as
        // (3, 4) shows up unchanged in the image matrix. Its UID is joined with the reopened
        // document's database, not the builder's first one.
        frame_ = hs::UIDRef(document_.GetUIDRef().GetDataBase(),
                            builder_->AddFrame(builder_->GetSpreads().front(), {0, 0, 100, 50}));
        const hs::InterfacePtr<hs::IDocument> document(document_.GetUIDRef(), hs::IID_IDOCUMENT);
        // Emplace replaces an earlier updater, so one test can open several documents in turn.
        updater_.emplace(document.get());
    }

    // An editor archive in the scratch folder holding the entries; the updater reads it.
    void UseArchive(const std::vector<std::pair<std::wstring, std::string>>& entries, bool previews = false)
    {
        const fs::path path = Scratch() / "editor.zip";
        ZelCompression archive(path.wstring());
        ASSERT_TRUE(archive.OpenForWrite());
        for (const auto& [name, bytes] : entries)
            archive.AddEntry(name, bytes.data(), bytes.size());
        // The archive is closed before the updater gets its path, so that it is complete on disk
        // when it is read.
        archive.Close();
        updater_->SetContext(previews, path.wstring(), (Scratch() / "previews").wstring());
    }

    // A result of -1 means the frame has no hierarchy at all, which keeps it apart from 0, an
    // empty frame.
    hs::int32 Children() const
    {
        const hs::InterfacePtr<hs::IHierarchy> hierarchy(frame_, hs::IID_IHIERARCHY);
        return hierarchy ? hierarchy->GetChildCount() : -1;
    }

    // Gives a UID only when there is exactly one child. Tests check Children() first so that a
    // wrong count is not mistaken for a wrong link or matrix.
    hs::UID Image() const
    {
        const hs::InterfacePtr<hs::IHierarchy> hierarchy(frame_, hs::IID_IHIERARCHY);
        return hierarchy && hierarchy->GetChildCount() == 1 ? hierarchy->GetChildUID(0) : hs::kInvalidUID;
    }

    // The file the placed image links to.
    fs::path LinkedFile() const
    {
        // The path comes from the link record and not from the disk, so it still names an
        // extracted image after the file itself is gone.
        const hs::InterfacePtr<hs::ILinkUtils> links(hs::UtilsBoss::QueryUtils<hs::ILinkUtils>());
        const hs::IDFile file = links->GetFileOfContent(hs::UIDRef(frame_.GetDataBase(), Image()));
        return file.IsEmpty() ? fs::path() : fs::path(file.GetFullPath());
    }

    // An image without a transform gives a default matrix instead of a null access.
    hs::PMMatrix ImageMatrix() const
    {
        const hs::InterfacePtr<hs::ITransform> transform(hs::UIDRef(frame_.GetDataBase(), Image()), hs::IID_ITRANSFORM);
        return transform ? transform->GetInnerToParentMatrix() : hs::PMMatrix();
    }

    // The flag belongs to the session and not to the updater, so one left set would outlast the
    // call. The tests read it after normal returns and after exceptions.
    static bool IsPlacing()
    {
        const hs::InterfacePtr<IZelModelUtils> utils(QuerySessionModelUtils());
        return utils && utils->IsPlacingImage();
    }

    // Every regular file below the profile folder, the logs left out.
    std::vector<fs::path> Files() const
    {
        // Log files are skipped because a refused name writes a WARN line, and a new log file
        // would otherwise look like an extracted one.
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(home_.Path()))
            if (entry.is_regular_file() && entry.path().parent_path() != LogFolder())
                files.push_back(entry.path());
        return files;
    }

    // Places the server's 20 x 10 pixel image with the recorded matrix (2, 0, 0, 2, 3, 4) of a 20 x 10
    // preview in a document of the system type; the image's matrix.
    hs::PMMatrix PlaceScaledGraphic(int docType)
    {
        OpenDocument(docType);
        server_.SetAnswer(kInterchange, FileAnswer("server.png", png_));
        // The recorded preview size equals the image's own 20 x 10, so a system document can be
        // expected to show the matrix unchanged. The attributes mat02 and mat12 are the
        // translation, 3 and 4 here.
        ParsedNode node("<IMG><GRAPHIC binaryId='5' mat00='2' mat10='0' mat01='0' mat11='2' mat02='3' mat12='4' "
                        "previewwidth='20' previewheight='10'/></IMG>");
        updater_->PlaceImage(frame_, node.Root(), 3, kSObjectTypeEditorialItem, 100);
        EXPECT_EQ(Children(), 1);
        return ImageMatrix();
    }

    // A new story "xy".
    hs::InterfacePtr<hs::ITextModel> NewStory()
    {
        hs::TextBuilder text(*builder_);
        return text.Model(text.AddStory("xy"));
    }

    // Walks the node into the story after its "xy".
    void Walk(hs::ITextModel* model, const char* xml)
    {
        const ParsedNode node(xml);
        // Index 2 is the position right after "xy", so a table in the node is anchored at 2, where
        // the tests look for it with TableAt.
        hs::int32 start = 2;
        hs::int32 count = 0;
        updater_->WriteNodeContent(node.Root(), model, start, count, 0, nullptr);
    }

    // The message of the VyImportImageException the call raises; empty when none.
    static std::string PlacingFailure(const std::function<void()>& call)
    {
        // Only VyImportImageException is caught. Any other exception leaves the helper and fails
        // the test, so it cannot pass for "no failure".
        try {
            call();
        } catch (const VyImportImageException& caught) {
            return caught.GetMessage();
        }
        return {};
    }

    // Joins every file in the log folder. The text grows through a test, so a search must use
    // something particular to the case, such as the entry name.
    std::string LogText() const
    {
        std::string text;
        for (const auto& entry : fs::directory_iterator(LogFolder())) {
            std::ifstream in(entry.path());
            text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return text;
    }

    std::string png_;
    KelDocument document_;
    std::unique_ptr<hs::DocBuilder> builder_;
    // The frame that Children, Image, LinkedFile and ImageMatrix look into. Tests of graphic cells
    // point it at the cell's frame once the table exists.
    hs::UIDRef frame_;
    // Optional because the updater needs an open document, which OpenDocument provides only after
    // SetUp.
    std::optional<ZelContentUpdater> updater_;
};

TEST_F(ZelContentUpdaterPlaceImageTest, AServerBinaryComesBeforeTheEmbeddedImage)
{
    OpenDocument(1);
    server_.SetAnswer(kInterchange, FileAnswer("server.png", png_));
    // Both sources are on offer and both hold a valid image, so the outcome shows the order of
    // preference and not a fallback after a failure.
    UseArchive({{L"embedded/inside.png", png_}});
    ParsedNode node("<IMG><GRAPHIC binaryId='5' embedded-image='true' embedded-name='inside.png'/></IMG>");
    updater_->PlaceImage(frame_, node.Root(), 3, kSObjectTypeEditorialItem, 100);

    const std::vector<SimRequest> requests = server_.Journal().Requests();
    // A single request also rules out a second download of the same binary.
    ASSERT_EQ(server_.Journal().CountForCode(kInterchange), 1);
    for (const SimRequest& request : requests) {
        if (request.commandType == kInterchange) {
            EXPECT_EQ(request.IntParam(0), 5);
        }
    }
    ASSERT_EQ(Children(), 1);
    EXPECT_EQ(LinkedFile(), Docs() / "server.png") << "downloaded beside the document";
    // The markup has no white space between the tags, so the first child is the GRAPHIC element
    // itself.
    const auto* graphic = static_cast<const XERCES_CPP_NAMESPACE::DOMElement*>(node.Root()->getFirstChild());
    // Placing also writes back to the node: src, absent from the markup, now holds the file URL of
    // the downloaded image.
    EXPECT_EQ(Wide(graphic->getAttribute(u"src")), L"file://" + (Docs() / "server.png").wstring());
    EXPECT_EQ(KelPageItem(frame_).GetBinaryId(), 5);
    EXPECT_FALSE(fs::exists(Temp() / "inside.png")) << "the embedded image is not extracted";
    EXPECT_FALSE(IsPlacing());
}

TEST_F(ZelContentUpdaterPlaceImageTest, AnEmbeddedImageIsPlacedFromTempAndRemovedAfterwards)
{
    OpenDocument(1);
    // Previews are switched on and a preview is present whose name carries the 100 and the 3
    // passed to PlaceImage. The embedded image therefore has to win over it as well.
    UseArchive({{L"embedded/inside.png", png_}, {L"previews/prev_100_3.png", png_}}, true);
    ParsedNode node("<IMG><GRAPHIC embedded-image='true' embedded-name='inside.png'/></IMG>");
    updater_->PlaceImage(frame_, node.Root(), 3, kSObjectTypeEditorialItem, 100);

    ASSERT_EQ(Children(), 1);
    // This compares the recorded link path; the file behind it has been removed by now, as the
    // next check shows.
    EXPECT_EQ(LinkedFile(), Temp() / "inside.png") << "the extracted file, not the preview";
    EXPECT_FALSE(fs::exists(Temp() / "inside.png")) << "deleted after placing";
    EXPECT_TRUE(fs::is_directory(Temp()));
    EXPECT_EQ(server_.Journal().CountForCode(kInterchange), 0);
    EXPECT_FALSE(IsPlacing());
}

TEST_F(ZelContentUpdaterPlaceImageTest, AFileThatCannotBePlacedRaisesPlacingWithItsPath)
{
    OpenDocument(1);
    // The download itself succeeds and the name looks like a PNG, so the failure arises on import.
    // The message can then name the file beside the document.
    server_.SetAnswer(kInterchange, FileAnswer("broken.png", "not an image"));
    UseArchive({});
    ParsedNode node("<IMG><GRAPHIC binaryId='7'/></IMG>");
    EXPECT_EQ(PlacingFailure([&] { updater_->PlaceImage(frame_, node.Root(), 3, kSObjectTypeEditorialItem, 100); }),
              "Placing: " + (Docs() / "broken.png").string());
    EXPECT_FALSE(IsPlacing()) << "the flag is cleared on the way out";
    EXPECT_EQ(Children(), 0);
    // The binary id is recorded on the frame before the import is tried and is not taken back when
    // the import raises.
    EXPECT_EQ(KelPageItem(frame_).GetBinaryId(), 7) << "the record changes stay";
}

TEST_F(ZelContentUpdaterPlaceImageTest, ASystemDocumentGetsTheRecordedMatrix)
{
    // Document type 1 with a recorded matrix: the values are taken over exactly, although scale 2
    // makes the picture 40 x 20 in a 100 x 50 frame.
    EXPECT_TRUE(PlaceScaledGraphic(1) == hs::PMMatrix(2, 0, 0, 2, 3, 4));
}

TEST_F(ZelContentUpdaterPlaceImageTest, ADocumentWithoutSystemTypeFitsTheImage)
{
    const hs::PMMatrix matrix = PlaceScaledGraphic(0);
    EXPECT_FALSE(matrix == hs::PMMatrix(2, 0, 0, 2, 3, 4)) << "the matrix is not applied";
    // The ratios are 100 / 20 = 5 and 50 / 10 = 5. Frame and image have the same proportions, so
    // both axes get the same factor.
    EXPECT_DOUBLE_EQ(matrix.A(), 5.0) << "20 x 10 points fitted to the 100 x 50 frame";
    EXPECT_DOUBLE_EQ(matrix.D(), 5.0);
}

TEST_F(ZelContentUpdaterPlaceImageTest, EmbeddedNamesThatAreNotOnePlainFileNameAreNotExtracted)
{
    OpenDocument(1);
    // The names cover climbing out of the folder, an absolute path, a subfolder and the bare
    // parent directory.
    const std::wstring names[] = {L"../../evil.png", L"/abs.png", L"a/b.png", L".."};
    std::vector<std::pair<std::wstring, std::string>> entries;
    // The archive really holds an entry under each name, so a graphic left unplaced is due to the
    // name and not to a missing entry.
    for (const std::wstring& name : names)
        entries.emplace_back(L"embedded/" + name, png_);
    UseArchive(entries);
    fs::create_directories(Temp());
    // Taken after the archive is written, so the later comparison shows only what the updater
    // itself adds below the profile folder.
    const std::vector<fs::path> before = Files();
    for (const std::wstring& name : names) {
        SCOPED_TRACE(fs::path(name).string());
        ParsedNode node(("<IMG><GRAPHIC embedded-image='true' embedded-name='" + fs::path(name).string() + "'/></IMG>")
                            .c_str());
        updater_->PlaceImage(frame_, node.Root(), 3, kSObjectTypeEditorialItem, 100);
        EXPECT_EQ(Children(), 0) << "nothing placed";
        // The message quotes the name with its "embedded/" prefix, which also tells the four cases
        // apart in the growing log text.
        EXPECT_NE(LogText().find("not a plain file name: \"embedded/" + fs::path(name).string() + "\""),
                  std::string::npos)
            << "the WARN line names the entry";
    }
    EXPECT_EQ(Files(), before) << "no file written anywhere";
    // This path lies outside the profile folder that Files() walks, so it needs its own check.
    EXPECT_FALSE(fs::exists("/abs.png"));
    EXPECT_FALSE(IsPlacing());
}

// The table of one row whose second cell holds the graphic.
constexpr char kGraphicCellNode[] = "<T><?TABLE on:1:1:2:0:0?><?TABLECELL on:0:1:1:1?><GRAPHIC binaryId='5'/>"
                                    "<?TABLECELL off?><?TABLE off?></T>";

// Goes from the anchor position to the table frame owned there and from that frame to its model.
// Without a table frame at the position the result is null, which callers assert against before
// use.
hs::InterfacePtr<hs::ITableModel> TableAt(hs::ITextModel* model, hs::int32 position)
{
    const hs::InterfacePtr<hs::IOwnedItemStrand> strand(
        static_cast<hs::IOwnedItemStrand*>(model->QueryStrand(hs::kOwnedItemStrandBoss, hs::IID_IOWNEDITEMSTRAND)));
    const hs::InterfacePtr<hs::ITableFrame> frame(
        hs::UIDRef(hs::GetDataBase(model), strand->GetOwnedUID(position, hs::kTableFrameBoss)), hs::IID_ITABLEFRAME);
    return frame ? hs::InterfacePtr<hs::ITableModel>(frame->GetModelRef(), hs::IID_ITABLEMODEL)
                 : hs::InterfacePtr<hs::ITableModel>();
}

TEST_F(ZelContentUpdaterPlaceImageTest, AGraphicCellIsPlacedFromTheServerBinaryAndPutIntoItsCell)
{
    OpenDocument(1);
    server_.SetAnswer(kInterchange, FileAnswer("server.png", png_));
    const hs::InterfacePtr<hs::ITextModel> model = NewStory();
    Walk(model.get(), kGraphicCellNode);
    const hs::InterfacePtr<hs::ITableModel> table = TableAt(model.get(), 2);
    ASSERT_TRUE(table);
    // Cell addresses count from zero, so {0, 1} is the second cell of the only row. The content
    // type shows that the cell itself holds the graphic, not a frame anchored in its text.
    EXPECT_EQ(table->GetCellContentType({0, 1}), hs::kGraphicCellContentBoss);
    // From here on the image helpers look into the cell's frame instead of the one on the spread.
    frame_ = hs::UIDRef(frame_.GetDataBase(), table->GetGraphicCellFrame({0, 1}));
    ASSERT_EQ(Children(), 1);
    EXPECT_EQ(LinkedFile(), Docs() / "server.png");
    EXPECT_EQ(KelPageItem(frame_).GetBinaryId(), 5);
    EXPECT_FALSE(IsPlacing());
}

// A graphic cell's archived preview keeps the transformation its content records, as a frame's
// does (scale 2 stays 2), in a system document; without a system type, or without a recorded
// transformation, the picture is fitted to its cell.
TEST_F(ZelContentUpdaterPlaceImageTest, AGraphicCellKeepsItsRecordedMatrix)
{
    // The first two rows differ only in document type, the first and third only in the recorded
    // matrix. Each condition is thus shown to be needed on its own.
    const struct {
        int docType;
        const char* matrix;
        bool kept;
    } rows[] = {
        {1, "mat00='2' mat10='0' mat01='0' mat11='2' mat02='3' mat12='4' previewwidth='20' previewheight='10'", true},
        {0, "mat00='2' mat10='0' mat01='0' mat11='2' mat02='3' mat12='4' previewwidth='20' previewheight='10'", false},
        {1, "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.docType) + " " + row.matrix);
        // Each row writes and opens the same page.hsd again, so the previous document has to be
        // closed first.
        if (document_.IsValid())
            document_.Close();
        updater_.reset();
        OpenDocument(row.docType);
        UseArchive({{L"previews/inl_cell.png", png_}}, true);
        const hs::InterfacePtr<hs::ITextModel> model = NewStory();
        const std::string xml = std::string("<T><?TABLE on:1:1:2:0:0?><?TABLECELL on:0:1:1:1?><GRAPHIC "
                                            "preview='inl_cell.png' ") +
                                row.matrix + "/><?TABLECELL off?><?TABLE off?></T>";
        Walk(model.get(), xml.c_str());
        const hs::InterfacePtr<hs::ITableModel> table = TableAt(model.get(), 2);
        ASSERT_TRUE(table);
        frame_ = hs::UIDRef(frame_.GetDataBase(), table->GetGraphicCellFrame({0, 1}));
        ASSERT_EQ(Children(), 1);
        const hs::PMMatrix matrix = ImageMatrix();
        const hs::PMRect bounds = hs::InterfacePtr<hs::IGeometry>(frame_, hs::IID_IGEOMETRY)->GetPathBoundingBox();
        if (row.kept) {
            // The recorded translation counts from the frame's top left corner, and a cell's frame
            // need not start at the origin. With a left edge of 10, for example, the expected
            // horizontal value would be 3 + 10 = 13.
            EXPECT_TRUE(matrix == hs::PMMatrix(2, 0, 0, 2, 3 + bounds.Left(), 4 + bounds.Top()))
                << matrix.A() << " " << matrix.B() << " " << matrix.C() << " " << matrix.D() << " " << matrix.TX()
                << " " << matrix.TY();
        } else {
            // The fitted scale depends on the cell's size, so the check only rules out the
            // recorded 2.
            EXPECT_NE(matrix.A(), 2.0) << "fitted";
        }
    }
}

TEST_F(ZelContentUpdaterPlaceImageTest, AGraphicCellThatCannotBePlacedStaysOutsideItsCell)
{
    OpenDocument(1);
    server_.SetAnswer(kInterchange, FileAnswer("broken.png", "not an image"));
    const hs::InterfacePtr<hs::ITextModel> model = NewStory();
    // The exception passes out of the whole walk, not only out of the placing step.
    EXPECT_EQ(PlacingFailure([&] { Walk(model.get(), kGraphicCellNode); }),
              "Placing: " + (Docs() / "broken.png").string());
    // The table was already written when the import failed, and it stays in the story. Its second
    // cell is still a text cell, because the frame goes into the cell only after placing.
    const hs::InterfacePtr<hs::ITableModel> table = TableAt(model.get(), 2);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetCellContentType({0, 1}), hs::kTextCellContentBoss) << "the frame stays outside the cell";
    EXPECT_FALSE(IsPlacing());
}

TEST_F(ZelContentUpdaterPlaceImageTest, AnInlineThatCannotBePlacedRaisesPlacingAndKeepsItsAnchor)
{
    OpenDocument(1);
    server_.SetAnswer(kInterchange, FileAnswer("broken.png", "not an image"));
    const hs::InterfacePtr<hs::ITextModel> model = NewStory();
    const ParsedNode node("<GRAPHIC inlineid='1' width='20' height='10'/>");
    EXPECT_EQ(PlacingFailure([&] {
                  updater_->ProcessInlineItem(node.Root(), model.get(), L"", 20, 10, 1, 4, hs::kInvalidUID, 8, false,
                                              L"");
              }),
              "Placing: " + (Docs() / "broken.png").string());
    // U+FFFC is the anchor character of the inline. It stands at index 1, between "x" and "y", so
    // the story is one character longer even though the call raised.
    EXPECT_EQ(model->GetText(0, model->TotalLength()).GetUTF16(), u"x\uFFFCy\r") << "the new inline stays";
    EXPECT_FALSE(IsPlacing());
}

} // namespace zel_content_updater_place_image_test
