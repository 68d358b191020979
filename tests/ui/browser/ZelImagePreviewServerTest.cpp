// The preview pane against the simulated content server: downloads, version checks, notifications,
// refused names, the page query's errors, the drawn spreads, and the damaged and huge files a
// hostile server sends, opened and drawn off the message thread within their bounds.

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/VyUserRepository.h"
#include "session/ServerCallTestSupport.h"
#include "soap/Commands/SOBase.h"
#include "soapH.h"
#include "testing/SimServerRow.h"
#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/UiTestPump.h"
#include "tests/HostilePdf.h"
#include "tests/TestPdfWriter.h"
#include "tests/TestPictures.h"
#include "ui/browser/ZelImagePreviewComponent.h"
#include "ui/browser/ZelItem.h"
#include "ui/browser/ZelItemRef.h"
#include "ui/browser/ZelUpdateManager.h"
#include "WaitUntil.h"

namespace preview_server_test {

namespace fs = std::filesystem;

// How long the pumps wait for what the workers do (a passing test never waits it out).
constexpr int kEventMilliseconds = static_cast<int>(std::chrono::milliseconds(kEventDeadline).count());

constexpr int kPages = 30;
constexpr int kVersion = 214;
constexpr int kDownload = 213;

// Four pages of 100 x 140 points, each filled with its own colour.
const juce::uint32 kPageColours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};

std::string FourPagePdf(const fs::path& folder)
{
    TestPdfWriter writer;
    const double rgb[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
    for (const auto& colour : rgb)
        writer.AddPage(100, 140, FillRectangle(colour[0], colour[1], colour[2], 0, 0, 100, 140));
    const fs::path file = folder / "made.pdf";
    writer.Save(file.string());
    return TestTemporaryHome::ReadFile(file);
}

std::string PngBytes(int width, int height)
{
    juce::Image image(juce::Image::RGB, width, height, false);
    image.clear(image.getBounds(), juce::Colours::orange);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream(image, out);
    return std::string(static_cast<const char*>(out.getData()), out.getDataSize());
}

ZelItemRef MakeItem(const SimServerRow& row)
{
    const auto array = row.ToArray();
    return ZelItemRef::Adopt(ZelItem::CreateFromServerObject(*SOBase::CreateFromRow(array.get()), false));
}

SimServerRow DocumentRow(int id, int version, const std::wstring& fileName)
{
    return SimServerRow::ServerObject(7, id, 10).Int(6, version).Text(9, fileName);
}

class PreviewServerTest : public server_call_test::ServerCallTest
{
protected:
    void SetUp() override
    {
        ServerCallTest::SetUp();
        StartServer();
        pdf_ = FourPagePdf(home_.Path());
        AnswerPages({{1, 0}, {2, 0}, {3, 0}, {4, 0}});
        AnswerVersion(3);
        AnswerDownload("tmp1.pdf", L"doc42.pdf", pdf_);
        pane_.setSize(400, 500);
    }

    void AnswerPages(const std::vector<std::pair<int, int>>& pages)
    {
        std::vector<SimValue> rows;
        int id = 500;
        for (const auto& [number, code] : pages)
            rows.push_back(SimServerRow::ServerObject(5, ++id).Int(19, number).Int(42, code).ToValue());
        server_.SetAnswer(kPages, SimAnswer::Data({SimValue::Array(rows)}));
    }

    void AnswerVersion(int version) { server_.SetAnswer(kVersion, SimAnswer::Data({SimValue::Int(version)})); }

    void AnswerDownload(const std::string& savedName, const std::wstring& keptName, const std::string& bytes)
    {
        server_.SetAnswer(kDownload,
                          SimAnswer::Data({SimValue::File("Preview", savedName + ":" + std::to_string(bytes.size()), bytes,
                                                          std::wstring(savedName.begin(), savedName.end())),
                                           SimValue::String(keptName)}));
    }

    int Count(int code) { return server_.Journal().CountForCode(code); }

    // The file-name parameter of each download, in order.
    std::vector<std::wstring> DownloadNames()
    {
        std::vector<std::wstring> names;
        for (const SimRequest& request : server_.Journal().Requests())
            if (request.commandType == kDownload && request.params)
                names.push_back(request.params->items.at(2).text);
        return names;
    }

    fs::path PreviewFolder() const
    {
        return UserRepository().GetPreviewPath();
    }

    // Waits until what the pane loaded last was opened or decoded (off the message thread).
    void WaitForTheLoad()
    {
        ASSERT_TRUE(PumpUntil([this] { return !pane_.GetImageView().IsLoading(); }, kEventMilliseconds));
    }

    // The pane drawn once its visible pages have been drawn.
    juce::Image RenderDrawnPages()
    {
        (void)RenderComponent(pane_);
        EXPECT_TRUE(PumpUntil([this] { return !pane_.GetImageView().IsDrawingPages(); }, kEventMilliseconds));
        return RenderComponent(pane_);
    }

    std::string pdf_;
    ZelImagePreviewComponent pane_{"preview"};
};

TEST_F(PreviewServerTest, TheSameDocumentTwiceDownloadsOnce)
{
    ZelItemRef document = MakeItem(DocumentRow(42, 3, L"doc42.pdf"));
    pane_.SetItem(document.Get(), true);
    WaitForTheLoad();
    EXPECT_EQ(Count(kPages), 1);
    EXPECT_EQ(Count(kVersion), 0) << "no local file yet";
    EXPECT_EQ(Count(kDownload), 1);
    EXPECT_EQ(fs::path(pane_.GetPreviewPath()), PreviewFolder() / "doc42.pdf");
    EXPECT_EQ(TestTemporaryHome::ReadFile(PreviewFolder() / "doc42.pdf"), pdf_);
    EXPECT_FALSE(pane_.IsPending());
    EXPECT_TRUE(pane_.GetBar().isEnabled());
    EXPECT_EQ(pane_.GetImageView().GetPageCount(), 4);
    EXPECT_EQ(DownloadNames(), std::vector<std::wstring>{L"doc42.pdf"});

    pane_.SetItem(document.Get(), true);
    EXPECT_EQ(Count(kDownload), 1);
    EXPECT_EQ(Count(kPages), 1);
}

TEST_F(PreviewServerTest, ANewVersionDownloadsAgainAndAPendingPaneIgnoresNotifications)
{
    ZelItemRef document = MakeItem(DocumentRow(42, 3, L"doc42.pdf"));
    pane_.SetItem(document.Get(), true);
    WaitForTheLoad();
    ASSERT_EQ(Count(kDownload), 1);

    // The same version: left alone.
    auto group = SimServerRow(3).Rows(0, {DocumentRow(42, 3, L"doc42.pdf")}).ToArray();
    ZelUpdateManager::GetInstance().ApplyUpdateGroup(group.get());
    EXPECT_EQ(Count(kVersion), 0);
    EXPECT_EQ(Count(kDownload), 1);

    AnswerVersion(4);
    group = SimServerRow(3).Rows(0, {DocumentRow(42, 4, L"doc42.pdf")}).ToArray();
    ZelUpdateManager::GetInstance().ApplyUpdateGroup(group.get());
    EXPECT_EQ(Count(kVersion), 1) << "the local file is there: its version is asked for";
    EXPECT_EQ(Count(kDownload), 2);
    WaitForTheLoad();

    // Pending (set without loading): notifications do nothing.
    ZelItemRef other = MakeItem(DocumentRow(43, 1, L"doc43.pdf"));
    pane_.SetItem(other.Get(), false);
    ASSERT_TRUE(pane_.IsPending());
    group = SimServerRow(3).Rows(0, {DocumentRow(43, 2, L"doc43.pdf")}).Rows(2, {DocumentRow(43, 2, L"doc43.pdf")}).ToArray();
    ZelUpdateManager::GetInstance().ApplyUpdateGroup(group.get());
    EXPECT_EQ(Count(kVersion), 1);
    EXPECT_EQ(Count(kDownload), 2);
    EXPECT_EQ(pane_.GetImageView().GetPageCount(), 4) << "nothing was cleared";
}

TEST_F(PreviewServerTest, ADeletionClearsThePane)
{
    ZelItemRef document = MakeItem(DocumentRow(42, 3, L"doc42.pdf"));
    pane_.SetItem(document.Get(), true);
    WaitForTheLoad();
    ASSERT_TRUE(pane_.GetImageView().IsShowingSomething());
    const auto group = SimServerRow(3).Rows(2, {DocumentRow(42, 3, L"doc42.pdf")}).ToArray();
    ZelUpdateManager::GetInstance().ApplyUpdateGroup(group.get());
    EXPECT_FALSE(pane_.GetImageView().IsShowingSomething());
    EXPECT_FALSE(pane_.GetBar().isEnabled());
}

TEST_F(PreviewServerTest, APageAndADocumentOfOneIdAreTwoItemsAndAPageAlwaysDownloads)
{
    ZelItemRef page = MakeItem(SimServerRow::ServerObject(5, 42));
    ZelItemRef document = MakeItem(DocumentRow(42, 3, L"doc42.pdf"));
    pane_.SetItem(page.Get(), false);
    pane_.SetItem(document.Get(), true);
    WaitForTheLoad();
    EXPECT_EQ(Count(kDownload), 1) << "document 42 after page 42 is loaded";
    EXPECT_EQ(pane_.GetImageView().GetPageCount(), 4);

    // A page after the document: an empty file name, no version question, a picture.
    AnswerDownload("tmp2.png", L"page42.png", PngBytes(720, 520));
    pane_.SetItem(page.Get(), false);
    pane_.LoadPending();
    WaitForTheLoad();
    EXPECT_EQ(Count(kVersion), 0);
    EXPECT_EQ(DownloadNames(), (std::vector<std::wstring>{L"doc42.pdf", L""}));
    EXPECT_EQ(fs::path(pane_.GetPreviewPath()), PreviewFolder() / "page42.png");
    ASSERT_TRUE(pane_.GetImageView().GetPicture().isValid());
    EXPECT_EQ(pane_.GetImageView().GetContentSize(), juce::Point<int>(800, 600));

    // Keys zoom while a picture is shown; fit mode follows the image area.
    EXPECT_TRUE(pane_.keyPressed(juce::KeyPress('+', juce::ModifierKeys(), '+')));
    EXPECT_FLOAT_EQ(pane_.GetZoom(), 1.1f);
    EXPECT_TRUE(pane_.keyPressed(juce::KeyPress('-', juce::ModifierKeys(), '-')));
    EXPECT_FLOAT_EQ(pane_.GetZoom(), 1.0f);
    EXPECT_FALSE(pane_.keyPressed(juce::KeyPress('a', juce::ModifierKeys(), 'a')));
    pane_.setSize(400, 325); // image area 400 x 300
    pane_.ZoomToFit();
    EXPECT_FLOAT_EQ(pane_.GetZoom(), 0.5f);
}

TEST_F(PreviewServerTest, ServerNamesThatAreNotOnePlainComponentMoveNothing)
{
    ZelItemRef document = MakeItem(DocumentRow(42, 3, L"doc42.pdf"));
    pane_.SetItem(document.Get(), true);
    const std::wstring shown = pane_.GetPreviewPath();
    const fs::path tempFolder = UserRepository().GetTempPath();
    int version = 10;
    for (const wchar_t* name : {L"../x.pdf", L"/etc/x.pdf", L"a/b.pdf"}) {
        AnswerVersion(++version); // a newer version each time, so that the download is made
        AnswerDownload("tmp3.pdf", name, "new bytes");
        pane_.Reload();
        EXPECT_EQ(pane_.GetPreviewPath(), shown) << testing::PrintToString(std::wstring(name));
        EXPECT_TRUE(fs::exists(tempFolder / "tmp3.pdf")) << "nothing moved";
        fs::remove(tempFolder / "tmp3.pdf");
    }
    EXPECT_EQ(TestTemporaryHome::ReadFile(PreviewFolder() / "doc42.pdf"), pdf_);
    EXPECT_FALSE(fs::exists(PreviewFolder().parent_path() / "x.pdf"));
    const std::string logs = server_call_test::ReadLogs(LogFolder());
    EXPECT_NE(logs.find("\"../x.pdf\""), std::string::npos) << logs;
    EXPECT_NE(logs.find("\"a/b.pdf\""), std::string::npos);

    // A document whose own file name is not plain gets no local path to compare or load.
    ZelItemRef bad = MakeItem(DocumentRow(44, 1, L"../doc.pdf"));
    AnswerDownload("tmp4.pdf", L"doc44.pdf", pdf_);
    pane_.SetItem(bad.Get(), true);
    EXPECT_EQ(fs::path(pane_.GetPreviewPath()), PreviewFolder() / "doc44.pdf");
}

TEST_F(PreviewServerTest, ThePageQueryReportsItsErrors)
{
    server_.SetAnswer(kPages, SimAnswer::Error(9, L"no such document"));
    server_.SetAnswer(kDownload, SimAnswer::Error(9, L"no preview"));
    ZelItemRef document = MakeItem(DocumentRow(42, 3, L"doc42.pdf"));
    pane_.SetItem(document.Get(), true);
    const std::vector<server_call_test::Report> reports = reporter_.Reports();
    ASSERT_EQ(reports.size(), 1u) << "the failed download is not reported";
    EXPECT_EQ(reports[0].code, 9);
    EXPECT_EQ(reports[0].message, L"no such document");
    EXPECT_FALSE(pane_.GetBar().isEnabled()) << "no file: the load failed";
    EXPECT_TRUE(pane_.IsPending());
}

TEST_F(PreviewServerTest, LoadingFromAWorkerThreadRunsTheLoadOnTheMessageThread)
{
    ZelItemRef document = MakeItem(DocumentRow(42, 3, L"doc42.pdf"));
    pane_.SetItem(document.Get(), false);
    bool done = false;
    std::thread worker([&] {
        pane_.LoadPending();
        done = true;
    });
    for (int i = 0; i < 500 && !done; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    worker.join();
    WaitForTheLoad();
    EXPECT_EQ(pane_.GetImageView().GetPageCount(), 4);
    EXPECT_FALSE(pane_.IsPending());
}

// The pixel at the centre of page n (1 to 4) of the rendering, placed at (row, column).
juce::uint32 PageCentre(const juce::Image& image, int row, int column)
{
    const int x = 40 + column * 100 + 50;
    const int y = 25 + 40 + row * (140 + 40) + 70;
    return image.getPixelAt(x, y).getARGB();
}

TEST_F(PreviewServerTest, PagesAreDrawnAsSpreads)
{
    struct Case
    {
        std::vector<std::pair<int, int>> pages;
        int places[4][2]; // row, column of pages 1 to 4
    };
    const Case cases[] = {
        {{{1, 0}, {2, 0}, {3, 0}, {4, 0}}, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
        {{{1, 3}, {2, 0}, {3, 0}, {4, 0}}, {{0, 1}, {1, 1}, {2, 0}, {2, 1}}},
    };
    pane_.setSize(400, 700);
    int document = 60;
    for (const Case& c : cases) {
        AnswerPages(c.pages);
        ZelItemRef item = MakeItem(DocumentRow(++document, 1, L"spread.pdf"));
        pane_.SetItem(item.Get(), true);
        WaitForTheLoad();
        ASSERT_EQ(pane_.GetImageView().GetPageCount(), 4);
        const juce::Image image = RenderDrawnPages();
        SaveComponentSnapshot(pane_, juce::String(document));
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ(PageCentre(image, c.places[n][0], c.places[n][1]), kPageColours[n]) << "page " << n + 1;
    }
}

// What a hostile server sent as previews, through the pane as the browser shows them: a page tree
// whose count claims a hundred million pages shows its one real page at once, and a page whose
// small content inflates to far more than the bounds allow is abandoned within them and shows the
// placeholder. The message thread never waits for either, and the memory stays bounded.
TEST_F(PreviewServerTest, HostilePdfsAreOpenedAndDrawnOffTheMessageThreadWithinTheirBounds)
{
    server_call_test::HostSettings settings;
    settings.port = server_.Port();
    settings.moreHostLines = "[SETTINGS]\nPreviewSeconds=1\nPreviewMemoryBytes=67108864\n";
    server_call_test::WriteClientConfig(home_.Path(), settings);
    pane_.setSize(400, 500);
    AnswerPages({{1, 0}});
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const long peakBefore = usage.ru_maxrss;

    AnswerDownload("tmp5.pdf", L"claims.pdf", hostile_pdf::PdfClaimingPages(100000000));
    ZelItemRef claims = MakeItem(DocumentRow(51, 1, L"claims.pdf"));
    pane_.SetItem(claims.Get(), true);
    WaitForTheLoad();
    EXPECT_EQ(pane_.GetImageView().GetPageCount(), 1) << "the pages of the real page tree";
    EXPECT_FALSE(pane_.GetImageView().ShowsPlaceholder());
    EXPECT_EQ(PageCentre(RenderDrawnPages(), 0, 0), 0xFFFF0000) << "its one page, drawn";

    // A content stream of 256 MB of tiny fills, some 250 KB compressed.
    AnswerDownload("tmp6.pdf", L"inflates.pdf", hostile_pdf::PdfInflatingTo(std::size_t{256} << 20));
    ZelItemRef inflates = MakeItem(DocumentRow(52, 1, L"inflates.pdf"));
    pane_.SetItem(inflates.Get(), true);
    WaitForTheLoad();
    ASSERT_EQ(pane_.GetImageView().GetPageCount(), 1);
    // The paint only asks for the page: it returns with the page still being drawn (a drawn page
    // comes back through the message loop, which the paint does not run), shown white meanwhile.
    const juce::Image asked = RenderComponent(pane_);
    EXPECT_TRUE(pane_.GetImageView().IsDrawingPages()) << "the page is drawn off the message thread";
    EXPECT_FALSE(pane_.GetImageView().ShowsPagePlaceholder(1));
    EXPECT_EQ(PageCentre(asked, 0, 0), 0xFFFFFFFFu) << "the page shows white until it is drawn";
    ASSERT_TRUE(PumpUntil([this] { return !pane_.GetImageView().IsDrawingPages(); }, kEventMilliseconds));
    EXPECT_TRUE(pane_.GetImageView().ShowsPagePlaceholder(1));
    const juce::Image shown = RenderComponent(pane_);
    SaveComponentSnapshot(pane_, "abandoned");
    // The placeholder: a grey page (beside the icon), not a blank one.
    EXPECT_EQ(shown.getPixelAt(40 + 4, 25 + 40 + 4).getARGB(), 0xFFE4E4E4u);
    EXPECT_NE(PageCentre(shown, 0, 0), 0xFFFFFFFF);
    const std::string logs = server_call_test::ReadLogs(LogFolder());
    EXPECT_TRUE(logs.find("inflates.pdf\": page 1 not shown: drawing it took longer than 1 s (SETTINGS.PreviewSeconds)")
                    != std::string::npos ||
                logs.find("inflates.pdf\": page 1 not shown: drawing it needed more than 67108864 bytes "
                          "(SETTINGS.PreviewMemoryBytes)") != std::string::npos)
        << logs;

    ::getrusage(RUSAGE_SELF, &usage);
    EXPECT_LT((usage.ru_maxrss - peakBefore) * 1024L, 400L << 20) << "peak memory grew by " << usage.ru_maxrss - peakBefore
                                                                  << " KiB";
}

// A preview whose page is a great many operators that allocate nothing (50 million, behind two
// nested filters: some 1 KB sent): its drawing stops at the time bound and shows the placeholder,
// with the log line that says why.
TEST_F(PreviewServerTest, APageOfOperatorsThatAllocateNothingStopsAtItsTimeBound)
{
    server_call_test::HostSettings settings;
    settings.port = server_.Port();
    settings.moreHostLines = "[SETTINGS]\nPreviewSeconds=1\n";
    server_call_test::WriteClientConfig(home_.Path(), settings);
    AnswerPages({{1, 0}});
    AnswerDownload("tmp7.pdf", L"saves.pdf", hostile_pdf::PdfOfNestedContent("q Q ", 25'000'000));
    ZelItemRef saves = MakeItem(DocumentRow(53, 1, L"saves.pdf"));
    pane_.SetItem(saves.Get(), true);
    WaitForTheLoad();
    ASSERT_EQ(pane_.GetImageView().GetPageCount(), 1);
    (void)RenderComponent(pane_);
    ASSERT_TRUE(PumpUntil([this] { return !pane_.GetImageView().IsDrawingPages(); }, kEventMilliseconds));
    EXPECT_TRUE(pane_.GetImageView().ShowsPagePlaceholder(1));
    const std::string logs = server_call_test::ReadLogs(LogFolder());
    EXPECT_NE(logs.find("saves.pdf\": page 1 not shown: drawing it took longer than 1 s (SETTINGS.PreviewSeconds)"),
              std::string::npos)
        << logs;
}

} // namespace preview_server_test
