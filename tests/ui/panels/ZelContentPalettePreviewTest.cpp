// The content palette against the simulated server: "Preview EI" checks the front document in
// before the export (a failing check-in stops it), and the export group's "URL" reaches a recording
// xdg-open first on PATH as one argument, or nothing starts; a node's graphic preview is fetched
// into the Temp folder and placed in the selected frame.

#include "ui/panels/ZelContentPalette.h"

#include "FakeModelUtils.h"
#include "PaletteItemSuite.h"
#include "common/ScopedTempFolder.h"
#include "common/VyLocalDataFolder.h"
#include "common/XercesTestEnvironment.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/KelPngAnswer.h"
#include "commonZi/KelTestBlobs.h"
#include "commonZi/VyZiPageData.h"
#include "commonZi/ZiDocument.h"
#include "commonclient/Content/KelXMLContent.h"
#include "host/layout/IHierarchy.h"
#include "host/objects/InterfacePtr.h"
#include "host/selection/ActiveSelections.h"
#include "host/selection/SelectionIDs.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/InstallAddIn.h"
#include "host/testing/SelectionHooks.h"
#include "session/KelRepositorioLocal.h"
#include "testing/model/FakeVyTransDocData.h"
#include "testing/model/FakeZelContentManager.h"
#include "testing/SimServerRow.h"
#include "testing/ui/ScriptedModalService.h"
#include "ui/browser/ZelItemRef.h"
#include "ui/browser/list/ItemsQueryTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// Follows previews through a simulated server and out to a started program. The first fixture puts
// a scripted xdg-open and id ahead on PATH; the scripts leave files in a temp folder, and Runs
// reads them back as argument lists. The derived fixture adds a checked-out document on disk, so
// that PreviewEi can run its check-in before the export, and a frame suite for placing images. The
// numbers here are the command codes by which the tests set answers and count requests in the
// server's journal, apart from the last.
constexpr int kPreviewExportGroup = 27;
constexpr int kPreviewCheckIn = 50;
constexpr int kPreviewStageInfo = 121;
constexpr int kPreviewDocStyles = 140;
constexpr int kPreviewUpload = 277;
constexpr int kPreviewSyncDocPages = 53;
constexpr int kPreviewObjectPreview = 127;
// Not a command code but the document's id; the file name in OpenCheckedOutDocument spells it out
// again, so the two change together.
constexpr int kPreviewDocumentId = 812;

// Each run leaves "run.<pid>" with one file per argument and "count".
const char* const kPreviewFakeOpen = R"(#!/bin/sh
d="$ZEL_FAKE_OPEN_DIR/run.$$"
mkdir "$d"
n=0
for a in "$@"; do n=$((n+1)); printf '%s' "$a" > "$d/arg$n"; done
printf '%s' "$n" > "$d/count"
)";
// Takes the place of the system's id command and leaves a file when it runs. A URL with "$(id)" in
// it would trigger it if a shell ever expanded the text.
const char* const kPreviewFakeId = R"(#!/bin/sh
: > "$ZEL_FAKE_OPEN_DIR/id-ran"
)";

// Binary mode keeps the bytes as the script wrote them; a file that cannot be opened gives an
// empty string.
std::string ReadPreviewFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A parameter row has the name first and the value third; the middle column is left empty.
SimValue ExportParamRow(const wchar_t* name, const wchar_t* value)
{
    return SimValue::Array({SimValue::String(name), SimValue::Empty(), SimValue::String(value)});
}

// Gives its tests a PATH on which the scripted programs are found first, and a way to see what was
// started. The environment belongs to the whole process, so TearDown puts it back for the tests
// that follow.
class ZelContentPalettePreviewTest : public items_query_test::ItemsQueryTest
{
protected:
    void SetUp() override
    {
        ItemsQueryTest::SetUp();
        for (const auto& [name, text] : {std::pair{"xdg-open", kPreviewFakeOpen}, std::pair{"id", kPreviewFakeId}}) {
            std::ofstream(folder_.Path() / name, std::ios::binary) << text;
            // Without the execute permission the scripts would be passed over in the PATH search.
            fs::permissions(folder_.Path() / name, fs::perms::owner_all);
        }
        const char* path = std::getenv("PATH");
        // Copied before setenv changes the variable, because the pointer from getenv may not
        // survive that.
        oldPath_ = path != nullptr ? path : "";
        ::setenv("PATH", (folder_.Path().string() + ":" + oldPath_).c_str(), 1);
        ::setenv("ZEL_FAKE_OPEN_DIR", folder_.Path().c_str(), 1);
    }

    void TearDown() override
    {
        ::setenv("PATH", oldPath_.c_str(), 1);
        ::unsetenv("ZEL_FAKE_OPEN_DIR");
        ItemsQueryTest::TearDown();
    }

    // The arguments of each xdg-open run, waiting a little for a started one.
    std::vector<std::vector<std::string>> Runs(bool expectOne)
    {
        std::vector<std::vector<std::string>> runs;
        for (int attempt = 0; attempt < 100; ++attempt) {
            // Every attempt starts afresh, or a run seen twice would count twice.
            runs.clear();
            for (const auto& entry : fs::directory_iterator(folder_.Path())) {
                // The script writes "count" after the arguments, so a run folder without it is
                // still being filled and is left for the next attempt.
                if (entry.path().filename().string().rfind("run.", 0) != 0 || !fs::exists(entry.path() / "count"))
                    continue;
                std::vector<std::string> arguments;
                const int count = std::stoi(ReadPreviewFile(entry.path() / "count"));
                // The script numbers its files from 1: arg1, arg2 and so on.
                for (int i = 1; i <= count; ++i)
                    arguments.push_back(ReadPreviewFile(entry.path() / ("arg" + std::to_string(i))));
                runs.push_back(arguments);
            }
            if (!expectOne || !runs.empty())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return runs;
    }

    ScopedTempFolder folder_;
    std::string oldPath_;
};

TEST_F(ZelContentPalettePreviewTest, TheExportGroupsUrlReachesTheBrowserAsOneArgumentOrNothingStarts)
{
    struct Case
    {
        const wchar_t* url;
        bool opened;
    };
    // The second URL is full of characters a shell would act on and must still arrive unchanged.
    // The last two, a file URL and an empty one, must be turned down after the server has
    // answered.
    for (const Case& c : {Case{L"http://cms.example/preview?id=501", true},
                          Case{L"https://cms.example/p?x=$(id)&y=`id`;id", true}, Case{L"file:///x", false},
                          Case{L"", false}}) {
        // Removes the runs of the previous case, so that one folder means one start in this case.
        for (const auto& entry : fs::directory_iterator(folder_.Path()))
            if (entry.path().filename().string().rfind("run.", 0) == 0)
                fs::remove_all(entry.path());
        // The row named "url" comes first as a decoy: the name has to match in upper case, or the
        // wrong address would be opened.
        server_.SetAnswer(kPreviewExportGroup,
                          SimAnswer::Data({SimValue::Array({ExportParamRow(L"url", L"http://lower.example/"),
                                                            ExportParamRow(L"URL", c.url)})}));
        // The journal grows over the cases, so the request is counted against the number before
        // the call.
        const int before = Count(kPreviewExportGroup);
        EXPECT_EQ(ZelContentPalette::OpenExportGroupUrl(4, 501), c.opened);
        ASSERT_EQ(Count(kPreviewExportGroup), before + 1);
        const SimRequest request = server_.Journal().RequestsForCode(kPreviewExportGroup).back();
        // The two arguments of the call come back as the first and third parameter, with a 6
        // between them.
        EXPECT_EQ(request.params->items.at(0), SimValue::Int(4));
        EXPECT_EQ(request.params->items.at(1), SimValue::Int(6));
        EXPECT_EQ(request.params->items.at(2), SimValue::Int(501));
        const auto runs = Runs(c.opened);
        if (c.opened) {
            ASSERT_EQ(runs.size(), 1u);
            const std::string expected = juce::String(c.url).toStdString();
            // A list with a single element: the URL was neither split at "&" or ";" nor joined by
            // further arguments.
            EXPECT_EQ(runs[0], std::vector<std::string>{expected});
        } else {
            EXPECT_TRUE(runs.empty());
        }
    }
    EXPECT_FALSE(fs::exists(folder_.Path() / "id-ran")) << "no shell ran the text";
}

TEST_F(ZelContentPalettePreviewTest, AFailingCheckInShowsItsMessageAndExportsNothing)
{
    ScriptedModalService modal;
    ZelContentPalette palette;
    const auto row = SimServerRow::ServerObject(6, 501).Int(29, 4).ToArray();
    // Adopt takes over the reference that comes with the created item instead of adding another.
    ZelItemRef ei = ZelItemRef::Adopt(ZelItem::CreateFromServerObject(*SOBase::CreateFromRow(row.get()), false));
    palette.ItemSelected(ei.Get());
    // Preview is offered for the selected item, so what follows fails for want of a document, not
    // of an item.
    ASSERT_TRUE(palette.GetPreviewEiButton().isVisible());
    modal.Answer(1);
    palette.PreviewEi(); // no front document: the check-in order fails
    ASSERT_EQ(modal.Requests().size(), 1u);
    EXPECT_EQ(modal.Requests()[0].title, "Zel");
    EXPECT_EQ(modal.Requests()[0].iconKind, 2);
    // The wording comes from the failed check-in, so the test asks just that there is some.
    EXPECT_FALSE(modal.Requests()[0].message.isEmpty());
    // The check-in comes first, and its failure must end the order before the server is asked for
    // the export.
    EXPECT_EQ(Count(kPreviewExportGroup), 0);
    EXPECT_TRUE(Runs(false).empty());
}

/**
    A page document p812(00003).indd of the user "ana", open in front and checked out with its EIs
    (EI 9 on page 45, EI 10 on page 46, layout and content marked), the model's records, utilities and
    content manager faked, and a layout-selection suite on the active selection.
*/
class ZelContentPaletteDocumentServerTest : public ZelContentPalettePreviewTest
{
protected:
    void SetUp() override
    {
        ZelContentPalettePreviewTest::SetUp();
        // The Xerces library has to be initialised before XML content is built or parsed.
        EnsureXercesInitialised();
        // The same user name as in Repository, so the document is written to the folder where that
        // user's files are looked for.
        login_->loginName = L"ana";
        login_->clientType = 3;
        login_->initialised = true;
        ASSERT_NE(InstallWorkspaceFake<FakeModelUtils>(), nullptr);
        FakeZelContentManager* contents = InstallWorkspaceFake<FakeZelContentManager>();
        ASSERT_NE(contents, nullptr);
        contents->exportEiContentAnswer = true;
        InstallTestBlobs();
        // Installed before the document is opened, so that the document's boss has the data
        // interface.
        hs::InstallAddIn(hs::kDocBoss, IVyTransDocData::kDefaultIID,
                         [](hs::IPMUnknown* boss) { return new FakeVyTransDocData(boss); });
        ASSERT_TRUE(hs::InstallAddIn(hs::kAbstractSelectionBoss, PaletteItemSuite::kDefaultIID,
                                     [](hs::IPMUnknown* boss) { return new PaletteItemSuite(boss); }));
        // An assertion that fails inside the helper ends the helper, not this SetUp.
        OpenCheckedOutDocument();
        items_ = static_cast<PaletteItemSuite*>(
            hs::InterfacePtr<hs::IPMUnknown>(hs::selection::ActiveSelection(), PaletteItemSuite::kDefaultIID).get());
        ASSERT_NE(items_, nullptr);
    }

    void TearDown() override
    {
        // The document may not have been opened if SetUp failed, so it is closed under a check;
        // the wrapper is emptied before the base fixture is torn down.
        if (document_.IsValid())
            document_.Close();
        document_ = KelDocument();
        ZelContentPalettePreviewTest::TearDown();
    }

    KelRepositorioLocal Repository() const { return KelRepositorioLocal(GetLocalDataFolder(L"ana")); }

    // Makes a real file first and opens it afterwards, because a check-in needs a saved document
    // in the user's folder. The order matters: create the folder, write, close the builder's copy,
    // open the file, fill in the data, save.
    void OpenCheckedOutDocument()
    {
        const fs::path file = fs::path(Repository().GetPaginasPath(kPreviewDocumentId)) / "p812(00003).indd";
        hs::DocumentSetup setup;
        setup.pageCount = 2;
        hs::DocBuilder builder(setup);
        fs::create_directories(file.parent_path());
        ASSERT_TRUE(builder.WriteFile(hs::IDFile(file)));
        // The builder's own document is closed, so the one opened next from the file is the one in
        // front.
        ZiDocument(builder.GetDocument()).Close();
        ASSERT_TRUE(document_.Open(file.wstring(), true));
        document_.SetDocumentId(kPreviewDocumentId);
        document_.SetDocType(1);
        document_.SetVersion(3);
        for (int i = 0; i < 2; ++i) {
            // Gives page index 0 the id 45 and order 1, and index 1 the id 46 and order 2; the
            // rows of PreviewSyncRow carry the same page ids.
            VyZiPageData data(document_.GetPageByIndex(i));
            data.SetPageId(45 + i);
            data.SetOrder(i + 1);
            data.SetPageIndex(i);
        }
        for (const int ei : {9, 10}) {
            // EI 9 gets 19 as its second number and page 45, EI 10 gets 20 and page 46. Both are
            // marked as checked out, so both are expected in the check-in request.
            document_.SetEiInfo(ei, ei + 10, ei == 9 ? 45 : 46, true, true);
            document_.SetEiLayoutCheckout(ei, true, true);
            document_.SetEiContentCheckout(ei, true, true);
            document_.SetEiType(ei, 2);
        }
        // The document data is stored before the file is saved, so that the saved file holds it.
        document_.SaveDocData();
        ASSERT_TRUE(document_.Save());
        // Makes sure a fresh wrapper finds this document as the active one, since the preview
        // works on the front document.
        KelDocument front;
        ASSERT_TRUE(front.UseActiveDocument());
        ASSERT_EQ(front.GetDocumentId(), kPreviewDocumentId);
    }

    // The command codes in the order in which they reached the server; other operations, such as a
    // login, are left out.
    std::vector<int> Codes()
    {
        std::vector<int> codes;
        for (const SimRequest& request : server_.Journal().Requests())
            if (request.operation == "ExecCommand")
                codes.push_back(request.commandType);
        return codes;
    }

    KelDocument document_;
    PaletteItemSuite* items_ = nullptr;
};

// A row of 21 columns, empty unless set here. The number stands in columns 0 and 2 and the page id
// in column 1; columns 3, 4, 6 and 20 hold an integer 0 and not an empty value.
SimValue PreviewSyncRow(int number, int pageId)
{
    std::vector<SimValue> fields(21, SimValue::Empty());
    fields[0] = SimValue::Int(number);
    fields[1] = SimValue::Int(pageId);
    fields[2] = SimValue::Int(number);
    fields[3] = SimValue::Int(0);
    fields[4] = SimValue::Int(0);
    fields[6] = SimValue::Int(0);
    fields[20] = SimValue::Int(0);
    return SimValue::Array(fields);
}

TEST_F(ZelContentPaletteDocumentServerTest, PreviewChecksTheDocumentInThenOpensTheExportGroupsUrl)
{
    // Both pages are answered with the ids the document already has, so the sync finds them as
    // they are.
    server_.SetAnswer(kPreviewSyncDocPages,
                      SimAnswer::Data({SimValue::Array({PreviewSyncRow(1, 45), PreviewSyncRow(2, 46)}),
                                       SimValue::Empty(), SimValue::Bool(false), SimValue::Int(0)}));
    server_.SetAnswer(kPreviewExportGroup,
                      SimAnswer::Data({SimValue::Array({ExportParamRow(L"URL", L"http://cms.example/preview?ei=9")})}));
    ScriptedModalService modal;
    ZelContentPalette palette;
    const auto row = SimServerRow::ServerObject(6, 9).Int(29, 4).ToArray();
    ZelItemRef ei = ZelItemRef::Adopt(ZelItem::CreateFromServerObject(*SOBase::CreateFromRow(row.get()), false));
    palette.ItemSelected(ei.Get());

    palette.PreviewEi();

    // The message after the check is evaluated just when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(modal.Requests().empty()) << modal.Requests().front().message;
    // The whole list is compared, so a further command or a changed order fails the test. The
    // export stands last: it must see the content that has just been checked in.
    EXPECT_EQ(Codes(), (std::vector<int>{kPreviewStageInfo, kPreviewDocStyles, kPreviewSyncDocPages, kPreviewUpload,
                                         kPreviewCheckIn, kPreviewExportGroup}))
        << "the check-in order against the server, then the export";
    ASSERT_EQ(Count(kPreviewCheckIn), 1);
    const std::vector<SimValue>& checkInParams = server_.Journal().RequestsForCode(kPreviewCheckIn).at(0).params->items;
    EXPECT_EQ(checkInParams.at(0).number, 1) << "a revision";
    std::vector<int> eis;
    // Parameter 10 is a list of rows that begin with the EI. Both EIs go in although the item
    // selected in the palette is EI 9, because the document is checked in as a whole.
    for (const SimValue& item : checkInParams.at(10).items)
        eis.push_back(item.items.at(0).number);
    EXPECT_EQ(eis, (std::vector<int>{9, 10}));
    const SimRequest exportRequest = server_.Journal().RequestsForCode(kPreviewExportGroup).at(0);
    // The 4 set in the item's row and its id 9 come back here, around the 6 that is also the first
    // number given to the row.
    EXPECT_EQ(exportRequest.params->items.at(0), SimValue::Int(4));
    EXPECT_EQ(exportRequest.params->items.at(1), SimValue::Int(6));
    EXPECT_EQ(exportRequest.params->items.at(2), SimValue::Int(9));
    EXPECT_EQ(Runs(true), (std::vector<std::vector<std::string>>{{"http://cms.example/preview?ei=9"}}));
    EXPECT_TRUE(KelDocument::FindOpenDocument(kPreviewDocumentId, 1).IsValid()) << "a revision keeps it open";
}

TEST_F(ZelContentPaletteDocumentServerTest, AGraphicPreviewIsFetchedIntoTempAndPlacedInTheSelectedFrame)
{
    server_.SetAnswer(kPreviewObjectPreview, kel_png_answer::PngFileAnswer("p1.png"));
    ScriptedModalService modal;
    ZelContentPalette palette;
    const hs::UIDRef frame = KelPage(document_.GetPageByIndex(0)).CreateFrame(10, 10, 60, 60, false).GetUIDRef();
    items_->selected = hs::UIDList(frame);
    hs::SetLayoutSelection(items_->selected);
    // The element X comes ahead of the images, so the search must pass over other children and
    // then stop at the first GRAPHIC; "other.png" must not be asked for.
    const std::string xml = "<FOTO nodeType='image' nodeid='3'><X/><GRAPHIC preview='p1.png'/>"
                            "<GRAPHIC preview='other.png'/></FOTO>";
    auto* content = new KelXMLContent(6, 9, 0);
    content->SetDocumentFromBuffer(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size());
    // Stops the test if the XML was not parsed, since the next call reads the document's root.
    ASSERT_NE(content->GetDocument(), nullptr);

    palette.PlaceNodeContent(content->GetDocument()->getDocumentElement(), content);
    // The node belongs to the content's document, so the content is released after the call that
    // uses it.
    content->Release();

    EXPECT_TRUE(modal.Requests().empty()) << modal.Requests().front().message;
    const std::vector<SimRequest> previews = server_.Journal().RequestsForCode(kPreviewObjectPreview);
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].StringParam(0), L"p1.png") << "the first GRAPHIC child decides";
    // The file keeps the name given in the attribute and lies in the Temp folder of the user's
    // repository.
    EXPECT_TRUE(fs::is_regular_file(fs::path(Repository().GetTempPath()) / "p1.png"));
    // The placed image hangs below the frame as its child, so one child shows that it was placed,
    // and placed once.
    EXPECT_EQ(hs::InterfacePtr<hs::IHierarchy>(frame, hs::IID_IHIERARCHY)->GetChildCount(), 1) << "the image placed";
}

} // namespace
