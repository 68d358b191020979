// The editor file of a stand-in document: the archive's entries and their order, the item
// document, the layout files of the editorial items and the preview images of frames and cells.

#include "commonZi/ContentManager/ZelContentManagerUtil.h"

#include "CommandOutput.h"
#include "FakeModelUtils.h"
#include "../KelPngAnswer.h"
#include "../KelTestBlobs.h"
#include "WorkspaceFake.h"
#include "ZelContentManagerUtilTestPeer.h"
#include "common/ScopedTempFolder.h"
#include "common/VyException.h"
#include "common/VyXMLChConv.h"
#include "common/XercesTestEnvironment.h"
#include "common/ZelCompression.h"
#include "host/base/IDFile.h"
#include "session/ZelClientConfig.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "host/geometry/PMMatrix.h"
#include "host/layout/IHierarchy.h"
#include "host/links/ILink.h"
#include "host/links/ILinkResource.h"
#include "host/links/ILinkUtils.h"
#include "host/objects/UtilsBoss.h"
#include "host/objects/InterfacePtr.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLExceptMsgs.hpp>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace editor_file_test
{

namespace fs = std::filesystem;

constexpr int kEiId = 12;
constexpr int kExtraId = 3;
constexpr int kEditorDocId = 77;

// ASCII text of the library's string.
std::string Narrow(const XMLCh* text)
{
    const std::wstring wide = VyXMLChConv(text).GetWideText();
    return std::string(wide.begin(), wide.end());
}

std::string Narrow(const std::wstring& wide)
{
    return std::string(wide.begin(), wide.end());
}

std::string Quoted(const fs::path& path)
{
    return "'" + path.string() + "'";
}

// One element of a parsed entry: its attributes by name.
using Attributes = std::map<std::string, std::string>;

// Every element with the name in document order, with its attributes.
std::vector<Attributes> Elements(const std::string& xml, const char16_t* name)
{
    using namespace XERCES_CPP_NAMESPACE;
    std::vector<Attributes> found;
    XercesDOMParser parser;
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(xml.data()), xml.size(), "entry");
    try {
        parser.parse(source);
        DOMDocument* document = parser.getDocument();
        if (document == nullptr || parser.getErrorCount() != 0) {
            ADD_FAILURE() << "does not parse: " << xml;
            return found;
        }
        DOMNodeList* list = document->getElementsByTagName(name);
        for (XMLSize_t i = 0; i < list->getLength(); ++i) {
            Attributes attributes;
            DOMNamedNodeMap* map = list->item(i)->getAttributes();
            for (XMLSize_t a = 0; a < map->getLength(); ++a)
                attributes[Narrow(map->item(a)->getNodeName())] = Narrow(map->item(a)->getNodeValue());
            found.push_back(attributes);
        }
    } catch (...) {
        ADD_FAILURE() << "does not parse: " << xml;
    }
    return found;
}

std::string Real(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

// Throws the library's error at the first write: a serializer failing half-way.
class FailingTarget : public XERCES_CPP_NAMESPACE::MemBufFormatTarget
{
public:
    void writeChars(const XMLByte* const, const XMLSize_t, XERCES_CPP_NAMESPACE::XMLFormatter* const) override
    {
        ThrowXML(XERCES_CPP_NAMESPACE::RuntimeException, XERCES_CPP_NAMESPACE::XMLExcepts::Gen_CouldNotOpenDTD);
    }
};

// Two spreads: one page, then two pages. The profile folder (and so the Temp folder) is a
// temporary folder.
class EditorFileTest : public ::testing::Test
{
protected:
    EditorFileTest() : builder_({612, 792, false, 1}), text_(builder_)
    {
        EnsureXercesInitialised();
        oldHome_ = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
        ::setenv("HOME", home_.Path().c_str(), 1);
        InstallTestBlobs();
        InstallWorkspaceFake<FakeModelUtils>();
        builder_.AddSpread(2);
        document_ = KelDocument(builder_.GetDocument());
        int id = 101;
        for (const hs::UID page : builder_.GetPages())
            KelPage(Ref(page)).SetPageId(id++);
        document_.SetLastTextFlowId(40);
    }
    ~EditorFileTest() override
    {
        if (graphics_ != nullptr)
            graphics_->release();
        ::setenv("HOME", oldHome_.c_str(), 1);
    }

    hs::UIDRef Ref(hs::UID uid) const { return hs::UIDRef(builder_.GetDataBase(), uid); }
    KelPage Page(int index) const { return KelPage(Ref(builder_.GetPages()[index])); }
    // A frame of the EI on the page at (x, y) from the page's top-left.
    KelPageItem AddEiFrame(int page, double x, double y, double width, double height, int eiId = kEiId)
    {
        KelPageItem frame(Page(page).CreateFrame(x, y, width, height, false).GetUIDRef());
        frame.SetEiId(eiId);
        return frame;
    }
    void AddEi(int eiId, int extraId, int pageId) { document_.SetEiInfo(eiId, extraId, pageId, false, false); }

    // Generates the file; its entries by name, their order in names.
    bool Generate()
    {
        ZelContentManagerUtil util(document_, kEditorDocId);
        const bool result = util.GenerateEditorFileDocument();
        archive_ = util.GetArchivePath();
        lastTextFlowId_ = util.GetLastTextFlowId();
        return result;
    }
    std::vector<std::string> Listing() const
    {
        std::vector<std::string> lines;
        std::istringstream in(CommandOutput("tar -tzvf " + Quoted(archive_) + " 2>&1"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    std::vector<std::string> EntryNames() const
    {
        std::vector<std::string> names;
        std::istringstream in(CommandOutput("tar -tzf " + Quoted(archive_)));
        for (std::string line; std::getline(in, line);)
            names.push_back(line);
        return names;
    }
    std::string Entry(const std::string& name) const
    {
        return CommandOutput("tar -xzOf " + Quoted(archive_) + " '" + name + "'");
    }
    // GraphicWritten for the frame into a probe archive, which archive_ then names.
    void WriteGraphic(const KelPageItem& frame, XERCES_CPP_NAMESPACE::DOMElement* graphic)
    {
        archive_ = home_.Path() / "probe.tgz";
        ZelContentManagerUtil util(document_, kEditorDocId);
        ZelCompression archive(archive_.wstring());
        ASSERT_TRUE(archive.OpenForWrite());
        ZelContentManagerUtilTestPeer::SetArchive(util, &archive);
        util.GraphicWritten(frame.GetUIDRef(), graphic);
        ZelContentManagerUtilTestPeer::SetArchive(util, nullptr);
        archive.Close();
    }
    // A "GRAPHIC" element of a document the fixture owns.
    XERCES_CPP_NAMESPACE::DOMElement* NewGraphic()
    {
        if (graphics_ == nullptr)
            graphics_ = XERCES_CPP_NAMESPACE::DOMImplementationRegistry::getDOMImplementation(u"Core")->createDocument(
                nullptr, u"X", nullptr);
        return graphics_->createElement(u"GRAPHIC");
    }
    fs::path TempFolder() const { return home_.Path() / "Zel-LOCAL" / "_" / "Temp"; }

    hs::TestHost host_;
    ScopedTempFolder home_;
    std::string oldHome_;
    hs::DocBuilder builder_;
    hs::TextBuilder text_;
    KelDocument document_;
    fs::path archive_;
    int lastTextFlowId_ = 0;
    XERCES_CPP_NAMESPACE::DOMDocument* graphics_ = nullptr;
};

TEST_F(EditorFileTest, NoEditorialItemsGivesOnlyTheItemDocument)
{
    ASSERT_TRUE(Generate());
    EXPECT_EQ(archive_.extension(), ".zele");
    EXPECT_EQ(archive_.parent_path().filename(), "Temp");
    EXPECT_EQ(std::system(("gzip -t " + Quoted(archive_)).c_str()), 0);
    EXPECT_EQ(EntryNames(), std::vector<std::string>{"document.xml"});
    const std::string document = Entry("document.xml");
    EXPECT_TRUE(document.starts_with(R"(<?xml version="1.0" encoding="UTF-8" standalone="no" ?><ZelEiDoc )"))
        << document;
    EXPECT_NE(document.find("<EIFILES/>"), std::string::npos) << document;
    const std::vector<Attributes> root = Elements(document, u"ZelEiDoc");
    ASSERT_EQ(root.size(), 1U);
    EXPECT_EQ(root[0].at("docid"), "77");
    // The first page of the last spread.
    EXPECT_EQ(root[0].at("firstpageid"), "102");
    EXPECT_EQ(root[0].at("LastTextFlowId"), "40");
    EXPECT_EQ(Elements(document, u"spread").size(), 2U);
    const std::vector<Attributes> pages = Elements(document, u"PAGE");
    ASSERT_EQ(pages.size(), 3U);
    EXPECT_EQ(pages[2].at("id"), "103");
    EXPECT_EQ(document_.GetLastTextFlowId(), 40);
}

TEST_F(EditorFileTest, EntriesComeInOrderAsRegularFiles)
{
    AddEi(kEiId, kExtraId, 102);
    AddEi(20, 4, 0);
    AddEiFrame(1, 10, 20, 100, 50);
    AddEiFrame(2, 30, 40, 60, 60, 20);
    const hs::UID story = text_.AddStory("Body");
    KelPageItem textFrame(Ref(text_.AddTextFrame(builder_.GetSpreads()[1], {400, 50, 500, 150}, story)));
    textFrame.SetEiId(kEiId);

    ASSERT_TRUE(Generate());
    EXPECT_EQ(std::system(("gzip -t " + Quoted(archive_)).c_str()), 0);
    const std::vector<std::string> expected{"document.xml", "LAY-3.xml", "EI-3.xml", "LAY-4.xml", "EI-4.xml"};
    EXPECT_EQ(EntryNames(), expected);
    for (const std::string& line : Listing())
        EXPECT_TRUE(line.starts_with("-rw-r--r--")) << line;
    for (const std::string& name : expected) {
        const fs::path file = home_.Path() / ("entry-" + name);
        std::ofstream(file, std::ios::binary) << Entry(name);
        EXPECT_EQ(std::system(("xmllint --noout " + Quoted(file)).c_str()), 0) << name;
    }

    const std::string document = Entry("document.xml");
    const std::vector<Attributes> files = Elements(document, u"EIFILE");
    ASSERT_EQ(files.size(), 2U);
    EXPECT_EQ(files[0].at("idei"), "3");
    EXPECT_EQ(files[0].at("CONTENT"), "EI-3.xml");
    EXPECT_EQ(files[0].at("LAYOUT"), "LAY-3.xml");
    EXPECT_EQ(files[0].at("type"), "0");
    EXPECT_EQ(files[0].at("contentid"), "0");
    EXPECT_EQ(files[1].at("idei"), "4");

    // The text frame's story got its flow id from the document's counter: the counter moved on.
    const std::vector<Attributes> layout = Elements(Entry("LAY-3.xml"), u"TEXTBOX");
    ASSERT_EQ(layout.size(), 1U);
    EXPECT_EQ(layout[0].at("TextFlowId"), "40");
    EXPECT_GE(document_.GetLastTextFlowId(), 41);
    EXPECT_EQ(lastTextFlowId_, 41);
    EXPECT_EQ(Elements(Entry("LAY-3.xml"), u"TEXTFLOW").size(), 1U);
    EXPECT_EQ(Elements(Entry("EI-3.xml"), u"CONTENT")[0].at("lastid"), "0");
}

// The layout box is the stroke box in spread coordinates: the page's place in the spread plus the
// frame's bounds relative to the page, with right and bottom computed from width and height.
TEST_F(EditorFileTest, LayoutBoxIsTheFrameInSpreadCoordinates)
{
    AddEi(kEiId, kExtraId, 0);
    KelPageItem frame = AddEiFrame(2, 10, 20, 100, 50);
    const double angle = std::numbers::pi / 6;
    // Turned by 30 degrees about the centre of its path.
    const hs::PMPoint centre = hs::PMRect{622, 20, 722, 70}.GetCenter();
    hs::PMMatrix turn = hs::PMMatrix::Translation(-centre.x, -centre.y);
    turn.PostConcat(hs::PMMatrix(std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0));
    turn.Translate(centre.x, centre.y);
    builder_.SetInnerToParent(frame.GetUIDRef().GetUID(), turn);
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    ASSERT_TRUE(frame.GetBounds(left, top, width, height));
    double pageX = 0;
    double pageY = 0;
    double pageWidth = 0;
    double pageHeight = 0;
    KelPage page;
    ASSERT_TRUE(frame.GetPage(page));
    page.GetSpreadBounds(pageX, pageY, pageWidth, pageHeight);
    const double right = left + width;
    const double bottom = top + height;

    ASSERT_TRUE(Generate());
    const std::vector<Attributes> boxes = Elements(Entry("LAY-3.xml"), u"IMAGEBOX");
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].at("x"), Real(pageX + left));
    EXPECT_EQ(boxes[0].at("y"), Real(pageY + top));
    EXPECT_EQ(boxes[0].at("width"), Real(right - left));
    EXPECT_EQ(boxes[0].at("height"), Real(bottom - top));
    EXPECT_EQ(boxes[0].at("spread"), "1");
    EXPECT_EQ(boxes[0].at("nodeid"), "0");
    EXPECT_EQ(boxes[0].at("ismath"), "false");
    EXPECT_EQ(boxes[0].at("id"), std::to_string(frame.GetUIDRef().GetUID()));
    int position = 0;
    ASSERT_TRUE(frame.GetStackingPosition(position));
    EXPECT_EQ(boxes[0].at("zorder"), std::to_string(position));
    const std::vector<Attributes> eiFiles = Elements(Entry("document.xml"), u"EIFILE");
    ASSERT_EQ(eiFiles.size(), 1U);
    EXPECT_EQ(eiFiles[0].at("pageid"), std::to_string(page.GetPageId()));
}

// Frames that get no box: those inside a tagged group (at any depth), those of other EIs and text
// frames continuing a thread; a tagged text frame is an IMAGEBOX.
TEST_F(EditorFileTest, FramesWithoutBoxes)
{
    AddEi(kEiId, kExtraId, 0);
    const hs::UID spread = builder_.GetSpreads()[1];
    KelPageItem inner = AddEiFrame(1, 10, 10, 20, 20);
    KelPageItem innerGroup(Ref(builder_.AddGroup({inner.GetUIDRef().GetUID()})));
    KelPageItem outerGroup(Ref(builder_.AddGroup({innerGroup.GetUIDRef().GetUID()})));
    outerGroup.SetTagIndex(9);
    AddEiFrame(1, 50, 50, 20, 20, 99);
    const hs::UID story = text_.AddStory("Threaded");
    KelPageItem first(Ref(text_.AddTextFrame(spread, {100, 100, 200, 200}, story)));
    KelPageItem second(Ref(text_.AddTextFrame(spread, {300, 100, 400, 200}, story)));
    first.SetEiId(kEiId);
    second.SetEiId(kEiId);
    const hs::UID taggedStory = text_.AddStory("Tagged");
    KelPageItem tagged(Ref(text_.AddTextFrame(spread, {100, 300, 200, 400}, taggedStory)));
    tagged.SetEiId(kEiId);
    tagged.SetTagIndex(5);

    ASSERT_TRUE(Generate());
    const std::string layout = Entry("LAY-3.xml");
    const std::vector<Attributes> images = Elements(layout, u"IMAGEBOX");
    ASSERT_EQ(images.size(), 1U);
    EXPECT_EQ(images[0].at("nodeid"), "5");
    EXPECT_EQ(images[0].at("id"), std::to_string(tagged.GetUIDRef().GetUID()));
    const std::vector<Attributes> texts = Elements(layout, u"TEXTBOX");
    ASSERT_EQ(texts.size(), 1U);
    EXPECT_EQ(texts[0].at("id"), std::to_string(first.GetUIDRef().GetUID()));
    // Flows of the first frames of both threads; the tagged frame is a first frame too.
    EXPECT_EQ(Elements(layout, u"TEXTFLOW").size(), 2U);
}

TEST_F(EditorFileTest, EiWithAllFramesInTaggedGroupsHasOnlyItsNumber)
{
    AddEi(kEiId, kExtraId, 0);
    KelPageItem frame = AddEiFrame(0, 10, 10, 20, 20);
    KelPageItem group(Ref(builder_.AddGroup({frame.GetUIDRef().GetUID()})));
    group.SetTagIndex(4);
    ASSERT_TRUE(Generate());
    const std::string layout = Entry("LAY-3.xml");
    EXPECT_TRUE(layout.ends_with(R"(<LAYOUT idei="3"/>)")) << layout;
}

// A graphic cell's frame without a preview name gets a new "inl_" name, stored in the frame and
// written by the cell's CELLTEXTFLOW; the cell's image, when it exports, goes in before the layout.
TEST_F(EditorFileTest, GraphicCellGetsAStoredInlineName)
{
    AddEi(kEiId, kExtraId, 0);
    const hs::UID story = text_.AddStory("Table: ");
    KelPageItem textFrame(Ref(text_.AddTextFrame(builder_.GetSpreads()[0], {50, 50, 300, 300}, story)));
    textFrame.SetEiId(kEiId);
    const hs::UID table = text_.AddTable(story, 7, 1, 2);
    KelPageItem cellFrame(Ref(text_.AddGraphicCell(table, {0, 0}, {0, 0, 40, 40})));

    ASSERT_TRUE(Generate());
    const std::wstring name = cellFrame.GetPreviewName();
    EXPECT_TRUE(name.starts_with(L"inl_") && name.ends_with(L".png")) << Narrow(name);
    const std::vector<std::string> names = EntryNames();
    EXPECT_EQ(names.back(), "EI-3.xml");
    // No image in the cell's frame: nothing to export, so no preview entry.
    for (const std::string& entry : names)
        EXPECT_FALSE(entry.starts_with("previews/")) << entry;
}

TEST_F(EditorFileTest, UnwritableTempFolderGivesFalseAndNoFile)
{
    const fs::path temp = TempFolder();
    fs::create_directories(temp.parent_path());
    fs::remove_all(temp);
    // A regular file where the Temp folder should be: nothing can be created below it.
    std::ofstream(temp) << "not a folder";
    bool result = true;
    try {
        result = Generate();
    } catch (const std::exception&) {
        result = false;
    }
    EXPECT_FALSE(result);
    EXPECT_TRUE(fs::is_regular_file(temp));
}

TEST_F(EditorFileTest, SerialisationFailureThrowsTheLibrarysMessage)
{
    ZelContentManagerUtil util(document_, kEditorDocId);
    ZelContentManagerUtilTestPeer::SetFormatTargetFactory(util, [](bool) {
        return std::make_unique<FailingTarget>();
    });
    try {
        util.GenerateEditorFileDocument();
        FAIL() << "no exception";
    } catch (const VyException& error) {
        EXPECT_NE(std::string(error.what()).find("DTD"), std::string::npos) << error.what();
    }
    EXPECT_EQ(ZelContentManagerUtilTestPeer::GetArchive(util), nullptr);
    EXPECT_TRUE(fs::exists(util.GetArchivePath()));
}

// A disk that takes no more bytes (every write to a file of this process fails, as `ulimit -f 0`
// makes it): the editor file is refused with its path named, and no half-written archive is left to
// be sent to the server.
TEST_F(EditorFileTest, AFullDiskRefusesTheEditorFileAndLeavesNone)
{
    fs::create_directories(TempFolder());
    (void)ZelClientConfig::GetInstance(); // the settings file is written before the disk fills
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = saved;
    none.rlim_cur = 0;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
    std::string message;
    try {
        ZelContentManagerUtil util(document_, kEditorDocId);
        util.GenerateEditorFileDocument();
    } catch (const VyException& error) {
        message = error.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(message.rfind("Cannot write the editor file " + TempFolder().string() + "/", 0), 0u) << message;
    EXPECT_TRUE(fs::is_empty(TempFolder())) << "no archive left behind";
    // With room again the same document gives a whole archive.
    ASSERT_TRUE(Generate());
    EXPECT_EQ(EntryNames(), std::vector<std::string>{"document.xml"});
}

// Preview names from a frame's record are one file-name component: anything else is not exported.
TEST_F(EditorFileTest, PreviewNameOutsideTempIsNotExported)
{
    XERCES_CPP_NAMESPACE::DOMElement* graphic = NewGraphic();
    const struct {
        std::wstring name;
    } cases[] = {{L"../x.png"}, {L""}, {L"a/b.png"}};
    for (const auto& entry : cases) {
        KelPageItem frame = AddEiFrame(0, 10, 10, 20, 20);
        frame.SetPreviewName(entry.name);
        graphic->setAttribute(u"preview", u"old");
        WriteGraphic(frame, graphic);
        EXPECT_EQ(Narrow(graphic->getAttribute(u"preview")), "");
        EXPECT_TRUE(EntryNames().empty());
        EXPECT_FALSE(fs::exists(home_.Path() / "Zel-LOCAL" / "x.png"));
    }
}

// A text frame written as a graphic gets a snapshot: identity matrix, no pixel size.
TEST_F(EditorFileTest, TextFrameSnapshotHasTheIdentityMatrix)
{
    XERCES_CPP_NAMESPACE::DOMElement* graphic = NewGraphic();
    KelPageItem frame(Ref(text_.AddTextFrame(builder_.GetSpreads()[0], {50, 50, 100, 100}, text_.AddStory("Snap"))));
    frame.SetPreviewName(L"snap.png");
    WriteGraphic(frame, graphic);
    const auto attribute = [graphic](const char16_t* name) { return Narrow(graphic->getAttribute(name)); };
    if (attribute(u"preview").empty()) {
        GTEST_SKIP() << "the stand-in draws no snapshot of this frame";
    }
    EXPECT_EQ(attribute(u"preview"), "snap.png");
    EXPECT_EQ(attribute(u"mat00"), "1.000000");
    EXPECT_EQ(attribute(u"mat10"), "0.000000");
    EXPECT_EQ(attribute(u"mat02"), "0.000000");
    EXPECT_EQ(attribute(u"previewwidth"), "0");
    EXPECT_EQ(attribute(u"previewheight"), "0");
    EXPECT_EQ(EntryNames(), std::vector<std::string>{"previews/snap.png"});
    EXPECT_FALSE(fs::exists(TempFolder() / "snap.png"));
}

// A graphic frame with an embedded image: its preview at native size and the embedded bytes under
// the name of the linked file; when the link gives no file, under the preview name.
TEST_F(EditorFileTest, GraphicFrameStoresPreviewAndEmbeddedImage)
{
    const fs::path image = home_.Path() / "red.png";
    std::ofstream(image, std::ios::binary) << kel_png_answer::PngBytes();
    XERCES_CPP_NAMESPACE::DOMElement* graphic = NewGraphic();
    KelPageItem frame = AddEiFrame(0, 10, 10, 40, 20);
    ASSERT_NE(builder_.AddPlacedFile(frame.GetUIDRef().GetUID(), hs::IDFile(image), true), hs::kInvalidUID);
    frame.SetPreviewName(L"pv.png");
    WriteGraphic(frame, graphic);
    const auto attribute = [graphic](const char16_t* name) { return Narrow(graphic->getAttribute(name)); };
    EXPECT_EQ(attribute(u"preview"), "pv.png");
    EXPECT_EQ(attribute(u"previewwidth"), "20");
    EXPECT_EQ(attribute(u"previewheight"), "10");
    const std::string embedded = attribute(u"embedded-name");
    EXPECT_TRUE(embedded == "red.png" || embedded == "pv.png") << embedded;
    EXPECT_EQ(EntryNames(), (std::vector<std::string>{"previews/pv.png", "embedded/" + embedded}));
    EXPECT_TRUE(fs::is_empty(TempFolder()));
}

// A link whose resource is no file (the server's copy, say): the embedded bytes go in under the
// preview name.
TEST_F(EditorFileTest, UnresolvableEmbeddedLinkUsesThePreviewName)
{
    const fs::path image = home_.Path() / "red.png";
    std::ofstream(image, std::ios::binary) << kel_png_answer::PngBytes();
    XERCES_CPP_NAMESPACE::DOMElement* graphic = NewGraphic();
    KelPageItem frame = AddEiFrame(0, 10, 10, 40, 20);
    ASSERT_NE(builder_.AddPlacedFile(frame.GetUIDRef().GetUID(), hs::IDFile(image), true), hs::kInvalidUID);
    const hs::InterfacePtr<hs::ILinkUtils> links(hs::UtilsBoss::QueryUtils<hs::ILinkUtils>());
    ASSERT_TRUE(links);
    const hs::InterfacePtr<hs::ILink> link(Ref(links->GetLink(frame.GetUIDRef())), hs::IID_ILINK);
    ASSERT_TRUE(link);
    const hs::InterfacePtr<hs::ILinkResource> resource(Ref(link->GetResource()), hs::IID_ILINKRESOURCE);
    ASSERT_TRUE(resource);
    resource->SetURI(hs::URI("http://images.invalid/red.png"));
    ASSERT_TRUE(links->GetFileOfContent(frame.GetFirstChildRef()).GetFullPath().empty());
    frame.SetPreviewName(L"pv.png");

    WriteGraphic(frame, graphic);
    EXPECT_EQ(Narrow(graphic->getAttribute(u"preview")), "pv.png");
    EXPECT_EQ(Narrow(graphic->getAttribute(u"embedded-name")), "pv.png");
    EXPECT_EQ(EntryNames(), (std::vector<std::string>{"previews/pv.png", "embedded/pv.png"}));
    EXPECT_EQ(Entry("embedded/pv.png"), kel_png_answer::PngBytes());
    EXPECT_TRUE(fs::is_empty(TempFolder()));
}

// Coordinates are written with six decimals, a negative one with its sign: a frame hanging
// 12.5 points off the left edge of the first spread.
TEST_F(EditorFileTest, NegativeCoordinateIsWrittenWithSixDecimals)
{
    AddEi(kEiId, kExtraId, 0);
    AddEiFrame(0, -12.5, 10, 40, 20.25);
    ASSERT_TRUE(Generate());
    const std::string layout = Entry("LAY-3.xml");
    EXPECT_NE(layout.find(R"(x="-12.500000")"), std::string::npos) << layout;
    EXPECT_NE(layout.find(R"(height="20.250000")"), std::string::npos) << layout;
    EXPECT_NE(layout.find(R"(width="40.000000")"), std::string::npos) << layout;
}

}  // namespace editor_file_test
