// Placing a virtual path's file into a frame, alone and as the advert grid does it, against the
// simulated content server. A file the host cannot place is one whose import the host fails.

#include "commonZi/KelPageItem.h"

#include "FakeModelUtils.h"
#include "KelPngAnswer.h"
#include "KelTestBlobs.h"
#include "common/VyImportImageException.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "host/base/IDFile.h"
#include "host/journal/Faults.h"
#include "host/layout/IHierarchy.h"
#include "host/links/LinkIDs.h"
#include "host/objects/InterfacePtr.h"
#include "host/testing/DocBuilder.h"
#include "host/runtime/Host.h"
#include "host/testing/TestHost.h"
#include "session/ServerCallTestSupport.h"
#include "soap/Commands/SDApplyDocPage.h"
#include "soap/SoapWire.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace
{

namespace fs = std::filesystem;

// Call code under which the tests set the simulated server's answer and count requests in its
// journal.
constexpr int kVirtualPath = 187;

using kel_png_answer::PngFileAnswer;

// Fixture with a running simulated server and a document opened from disk. The page file lies in
// Folder(), and that is also where the tests find the downloaded file.
class KelPageItemPlaceTest : public server_call_test::ServerCallTest
{
protected:
    void SetUp() override
    {
        ServerCallTest::SetUp();
        StartServer();
        InstallTestBlobs();
        InstallWorkspaceFake<FakeModelUtils>();
        fs::create_directories(Folder());
        hs::DocBuilder builder({600, 800, false, 1});
        const hs::IDFile file(Folder() / "page.hsd");
        ASSERT_TRUE(builder.WriteFile(file));
        // The builder's own document is closed once written, so the document under test is the one
        // reopened from the file.
        ZiDocument(builder.GetDocument()).Close();
        ASSERT_TRUE(document_.Open(file.GetFullPath(), true));
    }

    fs::path Folder() const { return home_.Path() / "docs"; }
    // Adds an empty frame to the first spread of the opened document. A new frame per call keeps
    // the cases of one test apart.
    KelPageItem NewFrame() const
    {
        hs::DocBuilder builder(document_.GetUIDRef());
        return KelPageItem(
            hs::UIDRef(builder.GetDataBase(), builder.AddFrame(builder.GetSpreads().front(), {100, 100, 200, 200})));
    }
    // Placed content hangs below its frame in the hierarchy, so 0 means an empty frame and 1 a
    // placed file.
    static std::size_t ChildCount(const KelPageItem& frame)
    {
        return static_cast<std::size_t>(hs::InterfacePtr<hs::IHierarchy>(frame.GetUIDRef(), hs::IID_IHIERARCHY)->GetChildCount());
    }

    hs::TestHost host_;
    KelDocument document_;
};

TEST_F(KelPageItemPlaceTest, WithoutPathIdOrRegistrationNothingIsAsked)
{
    // Each pair lacks just one of the two conditions: path id 0 with a name, then path id 5 with
    // an empty name.
    for (const auto& [pathId, registration] : {std::pair{0, L"a.png"}, {5, L""}}) {
        KelPageItem frame = NewFrame();
        frame.SetVirtualPathId(pathId);
        frame.SetTagRegistration(registration);
        EXPECT_FALSE(frame.PlaceVirtualPathFile(true));
    }
    // The false answers alone could also come from a failed request; the empty journal shows that
    // none was sent.
    EXPECT_EQ(server_.Journal().CountForCode(kVirtualPath), 0);
}

TEST_F(KelPageItemPlaceTest, TheDownloadedFileIsPlacedAndAFailedDownloadAnswersFalse)
{
    KelPageItem frame = NewFrame();
    frame.SetVirtualPathId(5);
    frame.SetTagRegistration(L"ad.png");

    server_.SetAnswer(kVirtualPath, SimAnswer::Error(12, L"No such path"));
    EXPECT_FALSE(frame.PlaceVirtualPathFile(false));
    EXPECT_EQ(ChildCount(frame), 0u);

    // The same frame is tried again with a good answer, so the failed download must leave nothing
    // behind that blocks a later one.
    server_.SetAnswer(kVirtualPath, PngFileAnswer("ad.png"));
    EXPECT_TRUE(frame.PlaceVirtualPathFile(false));
    EXPECT_EQ(ChildCount(frame), 1u);
    EXPECT_TRUE(fs::is_regular_file(Folder() / "ad.png"));
}

TEST_F(KelPageItemPlaceTest, AFileTheHostCannotPlaceThrowsFromThePlacing)
{
    KelPageItem frame = NewFrame();
    frame.SetVirtualPathId(5);
    frame.SetTagRegistration(L"ad.png");
    server_.SetAnswer(kVirtualPath, PngFileAnswer("broken.png"));
    // The download itself still succeeds; only the host's import command fails, which separates
    // this case from the server error answered with false.
    host_->GetFaults().FailCommandClass(hs::kImportResourceCmdBoss);
    try {
        frame.PlaceVirtualPathFile(false);
        ADD_FAILURE() << "nothing thrown";
    } catch (const VyImportImageException& caught) {
        // The frame registers ad.png but the answer is named broken.png, so the path in the
        // message follows the name the server sent.
        EXPECT_EQ(std::string(caught.what()), "Placing: " + (Folder() / "broken.png").string());
        EXPECT_NE(std::strstr(caught.GetThrowFunction(), "KelPageItem::PlaceVirtualPathFile"), nullptr)
            << caught.GetThrowFunction();
    }
}

TEST_F(KelPageItemPlaceTest, APlacingFailureEndsTheAdvertRunAndKeepsTheFramesBeforeIt)
{
    vys__array row;
    row.Resize(SDApplyDocPage::kFieldCount);
    row.SetInt(8, 2);
    row.SetInt(7, 1);
    row.SetInt(9, 0);
    row.SetInt(10, 0);
    vys__array* ads = row.GetOrCreateArray(4);
    ads->Resize(3);
    // The adverts get the ids 11, 12 and 13. Index 6 is 0 for the first and 5 for the others, so
    // the first needs no file and the second is the first to ask for one.
    for (int i = 0; i < 3; ++i) {
        vys__array ad;
        ad.Resize(7);
        for (const auto& [index, value] : {std::pair{0, 11 + i}, {1, i % 2}, {2, 0}, {3, 1}, {4, 1}, {6, i == 0 ? 0 : 5}})
            ad.SetInt(index, value);
        ad.SetString(5, L"ad.png");
        ads->SetArray(i, &ad);
    }
    server_.SetAnswer(kVirtualPath, PngFileAnswer("broken.png"));
    host_->GetFaults().FailCommandClass(hs::kImportResourceCmdBoss);
    std::vector<ZiPage> pages;
    document_.GetPages(pages);
    const KelPage page(pages.at(0));
    EXPECT_THROW(page.PlaceAds(SDApplyDocPage(&row)), VyImportImageException);

    std::vector<KelPageItem> items;
    page.GetItems(items, false, false, true, false);
    ASSERT_EQ(items.size(), 2u) << "the first advert's frame and the one whose file failed; the third not made";
    // The sum does not depend on the order of the items: 11 + 12 = 23, while a pair with the third
    // advert would give 24 or 25.
    EXPECT_EQ(items[0].GetId() + items[1].GetId(), 11 + 12);
    // One request, from the second advert: the exception left the run before the third could ask.
    EXPECT_EQ(server_.Journal().CountForCode(kVirtualPath), 1);
}

} // namespace
