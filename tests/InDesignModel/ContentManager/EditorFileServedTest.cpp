// The editor file of a whole document whose editorial items' contents come from the simulated
// content server through the session content manager, with the session's tag utilities: the
// archive as tools read it and every XML entry against its reviewed golden file.

#include "commonZi/ContentManager/ZelContentManagerUtil.h"

#include "CommandOutput.h"
#include "ContentMasking.h"
#include "ContentManagerTestSupport.h"
#include "TagTextFixture.h"
#include "commonZi/KelPngAnswer.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/ZelMergeDoc.h"
#include "host/base/IDFile.h"
#include "host/layout/IHierarchy.h"
#include "host/links/ILink.h"
#include "host/links/ILinkResource.h"
#include "host/links/ILinkUtils.h"
#include "host/objects/UtilsBoss.h"
#include "host/documents/IDocument.h"
#include "host/styles/IStyleGroupManager.h"
#include "host/tables/ITableCellThreads.h"
#include "host/tables/ITableModel.h"
#include "host/text/ITextModel.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace editor_file_served_test
{

namespace fs = std::filesystem;
using namespace content_manager_test;

constexpr int kEditorDocId = 77;
constexpr int kTextEi = 12;  // type 102: text, table, image and math nodes
constexpr int kImageEi = 20; // type 1: one "vyimage" per graphic frame
constexpr int kEmptyEi = 30; // no content on the server

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// New GUIDs in names replaced by "GUID", so that runs compare.
std::string WithoutGuids(const std::string& text)
{
    static const std::regex guid("[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}");
    return std::regex_replace(text, guid, "GUID");
}

fs::path GoldenFolder()
{
    return fs::path(ZEL_SOURCE_DIR) / "tests/InDesignModel/ContentManager/data/EditorFile";
}

// The served content of the text EI: every node kind, "GRAPHIC" and "TABLEGRAPHIC" (left out of
// the file), a node id given twice, a capital "Text" and an external node with a line break.
const std::string kTextContent =
    "<ROOT nodeid=\"1\" lastid=\"20\" nodeType=\"structure\" title=\"served\">"
    "<TITLE nodeid=\"2\" nodeType=\"text\" level=\"1\"/>"
    "<TAB nodeid=\"3\" nodeType=\"table\"/>"
    "<PIC nodeid=\"4\" nodeType=\"image\"><GRAPHIC nodeid=\"14\" preview=\"old.png\"/></PIC>"
    "<EQ nodeid=\"5\" nodeType=\"math\"/>"
    "<NOTE nodeid=\"6\" nodeType=\"external\">line one\nline two</NOTE>"
    "<BODY nodeid=\"7\" nodeType=\"structure\"><TABLEGRAPHIC nodeid=\"15\"/>"
    "<P nodeid=\"8\" nodeType=\"manual\">first</P><P nodeid=\"8\" nodeType=\"manual\">second</P>"
    "<CAPS nodeid=\"9\" nodeType=\"Text\">not written</CAPS></BODY>"
    "</ROOT>";

/**
    Two spreads (one page, then two), the model plug-in's session, the simulated content server
    answering each EI's content request, the login "ana" (whose Temp folder holds the archive), and
    the document: the text EI's story threaded through two frames with tagged runs and a table
    (text cells, one holding an inline frame, and a graphic cell), an inline graphic, a math frame,
    a tagged group and a frame 12.5 points off the page's left edge; the image EI's frames with an
    embedded image and one whose link names no file; the empty EI without frames.
*/
class EditorFileServedTest : public TagTextFixture
{
protected:
    void SetUp() override
    {
        TagTextFixture::SetUp();
        InitialiseXmlOnce();
        home_.UseAsHome();
        ZelErrorReporter::Register(&reporter_);
        ASSERT_NO_FATAL_FAILURE(server_call_test::StartSimulatedServer(server_, home_.Path()));
        ZelLoginData::GetInstance().Attach();
        const hs::InterfacePtr<IZelLoginData> login(Host()->GetWorkspaceRef(), IZelLoginData::kDefaultIID);
        ASSERT_TRUE(login);
        login->SetLoginName(L"ana");
        server_.SetScript(kGetSchemaAndContent, [](const SimRequest& request) {
            ContentAnswer answer;
            switch (request.IntParam(0)) {
            case kTextEi:
                answer.content = kTextContent;
                answer.record = ObjectRecord(6, 102);
                break;
            case kImageEi:
                answer.content = "<ROOT nodeid=\"1\" lastid=\"1\"/>";
                answer.record = ObjectRecord(6, 1);
                break;
            default:
                answer.content.clear();
                break;
            }
            return answer.ToAnswer();
        });
        png_ = home_.Path() / "red.png";
        std::ofstream(png_, std::ios::binary) << kel_png_answer::PngBytes();
        BuildDocument();
    }
    void TearDown() override
    {
        ZelLoginData::GetInstance().Detach();
        ZelErrorReporter::Register(nullptr);
        server_.Stop();
        TagTextFixture::TearDown();
    }

    void BuildDocument()
    {
        Builder().AddSpread(2);
        document_ = KelDocument(Builder().GetDocument());
        const std::vector<hs::UID> pages = Builder().GetPages();
        ASSERT_EQ(pages.size(), 3U);
        int pageId = 101;
        for (const hs::UID page : pages)
            KelPage(Ref(page)).SetPageId(pageId++);
        document_.SetLastTextFlowId(40);
        document_.SetEiInfo(kTextEi, 3, 102, false, false);
        document_.SetEiInfo(kImageEi, 4, 0, false, false);
        document_.SetEiInfo(kEmptyEi, 5, 0, false, false);
        const hs::UID first = Builder().GetSpreads()[0];
        const hs::UID second = Builder().GetSpreads()[1];

        // The story: a title holding an inline graphic, then a table; threaded from the second
        // spread's first page to its second page.
        story_ = Text().AddStory("Title line\nBefore table ");
        const hs::UID inlineItem = Text().AddInline(story_, 5, {0, 0, 30, 20});
        KelPageItem inlineFrame(Ref(FrameOf(inlineItem)));
        inlineFrame.SetEiId(kTextEi);
        inlineFrame.SetTagIndex(4);
        ASSERT_NE(Builder().AddPlacedFile(inlineFrame.GetUIDRef().GetUID(), hs::IDFile(png_)), hs::kInvalidUID);
        const hs::int32 tableAt = Text().Model(story_)->TotalLength() - 1;
        table_ = Text().AddTable(story_, tableAt, 2, 2);
        Text().SetCellText(table_, {0, 0}, "cell");
        Text().SetCellText(table_, {1, 0}, "other");
        const hs::InterfacePtr<hs::ITableModel> table(Ref(table_), hs::IID_ITABLEMODEL);
        const hs::InterfacePtr<hs::ITableCellThreads> threads(Ref(table_), hs::IID_ITABLECELLTHREADS);
        ASSERT_TRUE(table && threads);
        hs::int32 cellStart = 0;
        hs::int32 cellLength = 0;
        ASSERT_TRUE(threads->GetCellTextRange(table->GetGridID({0, 0}), &cellStart, &cellLength));
        cellInline_ = Text().AddInline(story_, cellStart + 1, {0, 0, 12, 12});
        KelPageItem(Ref(FrameOf(cellInline_))).SetEiId(kTextEi);
        graphicCell_ = Text().AddGraphicCell(table_, {0, 1}, {0, 0, 40, 20});
        ASSERT_NE(Builder().AddPlacedFile(graphicCell_, hs::IDFile(png_)), hs::kInvalidUID);
        const hs::int32 total = Text().Model(story_)->TotalLength();
        // A host's text always has a character style: the default one, where nothing names another.
        const hs::InterfacePtr<hs::IDocument> host(Builder().GetDocument(), hs::IID_IDOCUMENT);
        const hs::InterfacePtr<hs::IStyleGroupManager> characterStyles(host->GetDocWorkSpace(),
                                                                       hs::IID_ICHARSTYLEGROUPMANAGER);
        hs::UID characterRoot = hs::kInvalidUID;
        hs::UID characterDefault = hs::kInvalidUID;
        characterStyles->GetDefaultStyleUIDs(&characterRoot, &characterDefault);
        Text().ApplyStyle(story_, 0, total - 1, characterDefault, hs::kCharAttrStrandBoss);
        TagRange(story_, 0, 11, L"TITLE", 2, kTextEi);
        TagRange(story_, 12, total - 13, L"TAB", 3, kTextEi);
        KelPageItem threadStart(Ref(Text().AddTextFrame(second, {20, 20, 300, 400}, story_)));
        KelPageItem threadEnd(Ref(Text().AddTextFrame(second, {632, 20, 900, 400}, story_)));
        threadStart.SetEiId(kTextEi);
        threadEnd.SetEiId(kTextEi);

        // The math frame, a tagged group of two frames and a frame off the left edge: first spread.
        KelPageItem math(Ref(Builder().AddFrame(first, {300, 500, 400, 550})));
        math.SetEiId(kTextEi);
        math.SetTagIndex(5);
        ASSERT_NE(Builder().AddPlacedFile(math.GetUIDRef().GetUID(), hs::IDFile(png_)), hs::kInvalidUID);
        KelPageItem grouped1(Ref(Builder().AddFrame(first, {100, 600, 150, 650})));
        KelPageItem grouped2(Ref(Builder().AddFrame(first, {200, 600, 250, 650})));
        grouped1.SetEiId(kTextEi);
        grouped2.SetEiId(kTextEi);
        KelPageItem group(Ref(Builder().AddGroup({grouped1.GetUIDRef().GetUID(), grouped2.GetUIDRef().GetUID()})));
        group.SetEiId(kTextEi);
        group.SetTagIndex(7);
        offEdge_ = KelPage(Ref(pages[0])).CreateFrame(-12.5, 700, 40, 20.25, false).GetUIDRef();
        KelPageItem(offEdge_).SetEiId(kTextEi);

        // The image EI on the third page: an embedded image, and one whose link names no file.
        KelPageItem photo(Ref(Builder().AddFrame(second, {700, 500, 780, 560})));
        photo.SetEiId(kImageEi);
        ASSERT_NE(Builder().AddPlacedFile(photo.GetUIDRef().GetUID(), hs::IDFile(png_), true), hs::kInvalidUID);
        KelPageItem remote(Ref(Builder().AddFrame(second, {800, 500, 880, 560})));
        remote.SetEiId(kImageEi);
        // A file of its own: the link resource of a file is shared by every frame placing it.
        const fs::path remotePng = home_.Path() / "remote-source.png";
        fs::copy_file(png_, remotePng);
        ASSERT_NE(Builder().AddPlacedFile(remote.GetUIDRef().GetUID(), hs::IDFile(remotePng), true), hs::kInvalidUID);
        const hs::InterfacePtr<hs::ILinkUtils> links(hs::UtilsBoss::QueryUtils<hs::ILinkUtils>());
        ASSERT_TRUE(links);
        const hs::InterfacePtr<hs::ILink> link(Ref(links->GetLink(remote.GetUIDRef())), hs::IID_ILINK);
        ASSERT_TRUE(link);
        const hs::InterfacePtr<hs::ILinkResource> resource(Ref(link->GetResource()), hs::IID_ILINKRESOURCE);
        ASSERT_TRUE(resource);
        resource->SetURI(hs::URI("http://images.invalid/remote.png"));
    }

    hs::UID FrameOf(hs::UID inlineItem)
    {
        return hs::InterfacePtr<hs::IHierarchy>(Ref(inlineItem), hs::IID_IHIERARCHY)->GetChildUID(0);
    }

    fs::path TempFolder() const { return home_.Path() / "Zel-LOCAL" / "ana" / "Temp"; }
    std::string Quoted() const { return "'" + archive_.string() + "'"; }
    std::string Entry(const std::string& name) const
    {
        return CommandOutput("tar -xzOf " + Quoted() + " '" + name + "'");
    }

    void Generate()
    {
        ZelContentManagerUtil util(document_, kEditorDocId);
        ASSERT_TRUE(util.GenerateEditorFileDocument());
        archive_ = util.GetArchivePath();
    }

    // Makes the document an open page document of the system (the merge finds it by its id),
    // writes its editor file, keeps its content file and its image and empty EIs' entries,
    // changes the text node "Before table " of EI-3.xml's "TAB" run to "Ahead table ", packs the
    // archive again (GNU tar, same entry order) and merges it with no merger factory installed and
    // the archived previews placed, as the check-in merges it.
    void MergeEditedEditorFile(std::string& imageEntry, std::string& emptyEntry)
    {
        document_.SetDocumentId(7);
        document_.SetDocType(1);
        document_.SaveDocData();
        // The title's paragraph return belongs to its run, as a tagged paragraph's does: the merge
        // writes the runs again in content order and keeps no untagged text between them.
        TagRange(story_, 0, 12, L"TITLE", 2, kTextEi);
        Generate();
        const std::string names = CommandOutput("tar -tzf " + Quoted());
        imageEntry = WithoutGuids(Entry("EI-4.xml"));
        emptyEntry = WithoutGuids(Entry("EI-5.xml"));
        contentEntry_ = Entry("EI-3.xml");
        const fs::path unpacked = home_.Path() / "unpacked";
        fs::create_directories(unpacked);
        ASSERT_EQ(std::system(("tar -xzf " + Quoted() + " -C '" + unpacked.string() + "'").c_str()), 0);
        std::string content = server_call_test::ReadFile(unpacked / "EI-3.xml");
        // The table stands on a line of its own: a line break before it.
        const std::size_t run = content.find(">Before table <?NEWLINE?><?UNKNOWNCHAR");
        ASSERT_NE(run, std::string::npos) << content;
        content.replace(run + 1, 6, "Ahead");
        TestTemporaryHome::WriteFile(unpacked / "EI-3.xml", content);
        std::string entries;
        for (const std::string& name : Lines(names))
            entries += " '" + name + "'";
        const fs::path edited = home_.Path() / "edited.tar.gz";
        ASSERT_EQ(std::system(("tar --format=pax -czf '" + edited.string() + "' -C '" + unpacked.string() + "'" +
                               entries)
                                  .c_str()),
                  0);
        fs::remove(archive_);
        ZelMergeDoc merge;
        merge.PlaceArchivedPreviews();
        EXPECT_TRUE(merge.MergeEditorFile(edited.wstring(), document_));
    }

    TestTemporaryHome home_;
    SimulatedServer server_;
    server_call_test::RecordingReporter reporter_;
    KelDocument document_;
    fs::path png_;
    fs::path archive_;
    hs::UID story_ = hs::kInvalidUID;
    hs::UID table_ = hs::kInvalidUID;
    hs::UID cellInline_ = hs::kInvalidUID;
    hs::UID graphicCell_ = hs::kInvalidUID;
    hs::UIDRef offEdge_;
    std::string contentEntry_;
};

TEST_F(EditorFileServedTest, ArchiveOfTheWholeDocument)
{
    // The one frame made through the host's commands was stamped by the model's document observer:
    // the item document's "lastid" is its box id.
    EXPECT_EQ(KelPageItem(offEdge_).GetBoxId(), 1);
    EXPECT_EQ(document_.GetLastBoxId(), 1);
    const int lastTextFlowBefore = document_.GetLastTextFlowId();
    Generate();
    ASSERT_EQ(archive_.parent_path(), TempFolder());
    EXPECT_EQ(std::system(("gzip -t " + Quoted()).c_str()), 0);

    // Entry order: the item document, then per EI its cell previews, layout, content images and
    // content file; every one a regular file -rw-r--r--. The walker names the previews: "inl_"
    // names for inline and cell frames, "prev_" + EI id + node id for others. The inline graphic
    // is written twice (in the tagged run and as the image node), so its preview is too; both
    // frames of the type-1 item are named for node 0, the vyimage having no node id. The second
    // of those has a link that names no file: its embedded image takes the preview name.
    const std::vector<std::string> names = Lines(WithoutGuids(CommandOutput("tar -tzf " + Quoted())));
    const std::vector<std::string> expected{
        "document.xml",           "previews/inl_GUID.png",  "LAY-3.xml",
        "previews/inl_GUID.png",  "previews/inl_GUID.png",  "previews/prev_12_5.png",
        "EI-3.xml",               "LAY-4.xml",              "previews/prev_20_0.png",
        "embedded/red.png",       "previews/prev_20_0.png", "embedded/prev_20_0.png",
        "EI-4.xml",               "LAY-5.xml",              "EI-5.xml"};
    EXPECT_EQ(names, expected) << CommandOutput("tar -tzf " + Quoted());
    for (const std::string& line : Lines(CommandOutput("tar -tzvf " + Quoted() + " 2>&1")))
        EXPECT_TRUE(line.starts_with("-rw-r--r--")) << line;
    EXPECT_EQ(Entry("embedded/red.png"), kel_png_answer::PngBytes());
    EXPECT_EQ(Entry("embedded/prev_20_0.png"), kel_png_answer::PngBytes());
    for (const fs::directory_entry& left : fs::directory_iterator(TempFolder()))
        EXPECT_EQ(left.path(), archive_) << "only the archive stays in Temp";

    // Every XML entry is well-formed and equals its reviewed golden file (GUIDs aside);
    // ZEL_UPDATE_GOLDEN writes the golden files anew.
    for (const std::string& name : names) {
        if (!name.ends_with(".xml"))
            continue;
        std::string written = WithoutGuids(Entry(name));
        for (std::size_t at; (at = written.find(home_.Path().string())) != std::string::npos;)
            written.replace(at, home_.Path().string().size(), "HOME");
        const fs::path golden = GoldenFolder() / name;
        if (std::getenv("ZEL_UPDATE_GOLDEN") != nullptr) {
            fs::create_directories(GoldenFolder());
            std::ofstream(golden, std::ios::binary) << written;
        }
        std::ifstream in(golden, std::ios::binary);
        EXPECT_EQ(written, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())) << name;
        EXPECT_EQ(std::system(("xmllint --noout '" + golden.string() + "'").c_str()), 0) << name;
    }

    // The external node's line break: a character reference in the bytes, a line break once parsed.
    const std::string content = Entry("EI-3.xml");
    EXPECT_NE(content.find("line one&#xA;line two"), std::string::npos) << content;
    const fs::path parsed = home_.Path() / "EI-3.xml";
    std::ofstream(parsed, std::ios::binary) << content;
    EXPECT_NE(CommandOutput("xmllint --xpath 'string(//NOTE)' '" + parsed.string() + "'").find("line one\nline two"),
              std::string::npos);

    // The graphic cell's new name is kept by its frame and names both its entry and its cell.
    const std::wstring wideCellName = KelPageItem(Ref(graphicCell_)).GetPreviewName();
    const std::string cellName(wideCellName.begin(), wideCellName.end());
    EXPECT_TRUE(cellName.starts_with("inl_")) << cellName;
    EXPECT_EQ(Lines(CommandOutput("tar -tzf " + Quoted()))[1], "previews/" + cellName);
    const std::string layout = Entry("LAY-3.xml");
    EXPECT_NE(layout.find(" preview=\"" + cellName + "\""), std::string::npos) << layout;
    // The box of the frame inline in a text cell comes before its story's text box; the table is
    // listed under the tagged run that holds it.
    const std::string cellFrameId = "id=\"" + std::to_string(FrameOf(cellInline_)) + "\"";
    const std::size_t cellBox = layout.find(cellFrameId);
    EXPECT_NE(cellBox, std::string::npos) << layout;
    EXPECT_LT(cellBox, layout.find("<TEXTBOX ")) << layout;
    EXPECT_NE(layout.find("<NODE id=\"3\"><TABLE id="), std::string::npos) << layout;
    EXPECT_NE(layout.find("x=\"-12.500000\""), std::string::npos) << layout;
    // The story took flow id 40 and the text cells 41 to 43: the stored counter is past them all.
    EXPECT_NE(layout.find("<TEXTFLOW id=\"40\">"), std::string::npos);
    EXPECT_GE(document_.GetLastTextFlowId(), 44);
    EXPECT_GE(document_.GetLastTextFlowId(), lastTextFlowBefore);
    EXPECT_TRUE(reporter_.Reports().empty());
}

// An editor file written for the document, one text node changed in its text EI's entry and the
// archive packed again, merges back with the default merger: the tagged run shows the new text,
// the untouched run keeps its text and inline frame, the other EIs' entries are as before.
TEST_F(EditorFileServedTest, AnEditedEditorFileMergesBackIntoTheTaggedRun)
{
    std::string imageEntry;
    std::string emptyEntry;
    MergeEditedEditorFile(imageEntry, emptyEntry);
    const hs::InterfacePtr<hs::ITextModel> model = Text().Model(story_);
    const std::string text = model->GetText(0, model->TotalLength() - 1).GetUTF8String();
    EXPECT_TRUE(text.starts_with("Title\xEF\xBF\xBC line\nAhead table ")) << text;
    EXPECT_EQ(text.find("Before"), std::string::npos) << text;

    Generate();
    EXPECT_EQ(WithoutGuids(Entry("EI-4.xml")), imageEntry);
    EXPECT_EQ(WithoutGuids(Entry("EI-5.xml")), emptyEntry);
}

// The editor file written after the merge holds the content that was merged, whole: the edited
// run's new text, the title's inline graphic, the table with its text cells, inline and picture
// cell, the image and formula nodes with their pictures, the manual nodes sharing an id with their
// own texts and the external node; only what the merge made anew (the table, the cell's inline,
// text-flow ids, preview names, local paths) is masked.
TEST_F(EditorFileServedTest, TheNextEditorFileShowsTheMergedRuns)
{
    std::string imageEntry;
    std::string emptyEntry;
    MergeEditedEditorFile(imageEntry, emptyEntry);
    Generate();
    std::string merged = contentEntry_;
    const std::size_t run = merged.find(">Before table <?NEWLINE?><?UNKNOWNCHAR");
    ASSERT_NE(run, std::string::npos) << merged;
    merged.replace(run + 1, 6, "Ahead");
    using content_round_trip::Lined;
    using content_round_trip::Masked;
    EXPECT_EQ(Lined(Masked(Entry("EI-3.xml"))), Lined(Masked(merged)));
}

}  // namespace editor_file_served_test
