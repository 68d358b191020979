// Registering a local document as a new system document, and bringing a page's files in, against
// the simulated content server.

#include "DocFromServerTestSupport.h"

#include "InDesignModel/ContentManager/PlacingImageScope.h"
#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "common/SCErrorTypes.h"
#include "common/VyImportImageException.h"
#include "commonZi/ContentManager/ZelDocFromServer.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/KelPngAnswer.h"
#include "host/testing/TextBuilder.h"

#include <gtest/gtest.h>

#include <set>

namespace doc_from_server_test {
namespace {

// Drives two paths against a scripted server: registering a document that exists only as a local
// file, and fetching the pictures of a page's frames. The fixture writes and opens that file and
// puts four frames on it. A test then stores an answer under a request code, makes the call, and
// compares both the journalled request and the changed document, pages and frames. Answers have to
// be stored before the call, because the requests go out while it runs. The picture cases come
// from a table of rows, with a separate test for a caller that already holds a placing scope.
constexpr int kBinary = 99;
constexpr int kVirtualPath = 187;

// A document "mine.hsd" opened from its file in the scratch folder: two pages (facing), frames
// A (EI 20, type 100), B and C (EI 21, type 101), D (EI 22, type 101), each with box id 5 and a
// preview name.
class LocalDocumentTest : public DocFromServerTest
{
protected:
    // The base set-up runs first because the scratch folder and the server used here come from it.
    // The file is written by one document object, closed, and then opened by path, so document_
    // has a file path that the registration can report and later replace.
    void SetUp() override
    {
        DocFromServerTest::SetUp();
        fs::create_directories(Scratch());
        {
            hs::DocBuilder builder({612, 792, true, 1});
            builder.AddSpread(1);
            ASSERT_TRUE(builder.WriteFile(hs::IDFile(Scratch() / "mine.hsd")));
            ZiDocument(builder.GetDocument()).Close();
        }
        ASSERT_TRUE(document_.Open((Scratch() / "mine.hsd").wstring(), true));
        // The first element spells out std::pair so that the list's element type can be deduced;
        // the bare pairs convert to it. EI 21 appears twice on purpose, to show that two frames
        // sharing an EI are registered as one.
        for (const auto& [eiId, type] : {std::pair{20, 100}, {21, 101}, {21, 101}, {22, 101}}) {
            KelPageItem frame = NewFrame();
            frame.SetEiId(eiId);
            frame.SetEiType(type);
            frame.SetBoxId(5);
            frame.SetPreviewName(L"p.png");
            frames_.push_back(frame);
        }
    }

    // Adds an empty graphic frame, or a text frame holding a one-letter story, to the first
    // spread. The later GetPage calls therefore yield the page on which A to D lie too.
    KelPageItem NewFrame(bool text = false)
    {
        hs::DocBuilder builder(document_.GetUIDRef());
        const hs::UID spread = builder.GetSpreads().front();
        // The left edge moves by 10 with each frame: SetUp's four start at 10, 20, 30 and 40, and
        // a test's first own frame at 50. The right edge stays at 100, so a tenth frame in one
        // test would have no width.
        const hs::PMRect bounds{10.0 * static_cast<double>(++made_), 10, 100, 100};
        if (text) {
            hs::TextBuilder texts(builder);
            return KelPageItem(hs::UIDRef(builder.GetDataBase(), texts.AddTextFrame(spread, bounds, texts.AddStory("a"))));
        }
        return KelPageItem(hs::UIDRef(builder.GetDataBase(), builder.AddFrame(spread, bounds)));
    }

    // The registration answer: document 900 named field2/field4, its two page rows, EI 2100 made
    // for EI 21.
    static SimAnswer RegisterAnswer(const std::wstring& field2, const std::wstring& field4)
    {
        // The record is positional. Fields not filled below stay Empty, so the index of a value
        // matters and not the order of these assignments.
        std::vector<SimValue> record(29, SimValue::Empty());
        record[0] = SimValue::Int(900);
        record[2] = SimValue::String(field2);
        record[3] = SimValue::Int(1);
        record[4] = SimValue::String(field4);
        std::vector<SimValue> pages;
        // Field 7 carries the page number that ties a row to a page. The third row has number 9,
        // which the two-page document does not have, so 803 must not turn up among the pages
        // afterwards.
        for (const auto& [pageId, number, eiId] : {std::tuple{801, 1, 61}, {802, 2, 62}, {803, 9, 63}}) {
            std::vector<SimValue> row(20, SimValue::Empty());
            row[0] = SimValue::Int(pageId);
            row[7] = SimValue::Int(number);
            row[19] = SimValue::Int(eiId);
            pages.push_back(SimValue::Array(std::move(row)));
        }
        record[7] = SimValue::Array(std::move(pages));
        // EI 2100 is given the extra id 77 here and 78 in the separate EI list below. The two
        // values differ so that the test can tell which record was applied last.
        record[8] = EiList({{2100, false, false, false, 0, 900, 101, 77, L"headline"}}).items.front();
        record[12] = SimValue::Int(31);
        record[13] = SimValue::Int(32);
        record[14] = SimValue::Int(33);
        // Maps the local EI in field 0 to the new one in field 2, here 21 to 2100. There is no row
        // for 22, which is why frame D has to keep its old id.
        const SimValue created = SimValue::Array(
            {SimValue::Int(21), SimValue::Int(0), SimValue::Int(2100), SimValue::Empty(), SimValue::Int(101), SimValue::Empty()});
        return SimAnswer::Data({SimValue::Array(std::move(record)),
                                EiList({{2100, true, true, false, 801, 900, 101, 78}, {2200, true, true, true, 801, 5, 3}}),
                                SimValue::Array({created}), SimValue::Empty()});
    }

    KelDocument document_;
    std::vector<KelPageItem> frames_;
    int made_ = 0;
};

TEST_F(LocalDocumentTest, RegistrationGroupsTheEisAndSavesIntoThePageFolder)
{
    server_.SetAnswer(kRegister, RegisterAnswer(L"Page one", L""));
    ZelDocFromServer fetcher;

    // The values 41 and 42 have no meaning in the fixture; they are distinct so that parameters 1
    // and 2 of the request can be told apart.
    fetcher.ImportDocument(document_, 41, 42);

    const SimRequest& request = LastRequest(kRegister);
    EXPECT_EQ(request.IntParam(7), ZelLoginData::GetInstance().GetClientType());
    EXPECT_EQ(request.StringParam(5), L"mine.hsd");
    EXPECT_EQ(request.IntParam(0), 1);
    EXPECT_EQ(request.IntParam(8), 0);
    EXPECT_EQ(request.IntParam(1), 41);
    EXPECT_EQ(request.IntParam(2), 42);
    ASSERT_TRUE(request.params);
    // Four frames give two entries: A's EI 20 of type 100 is not sent for creation, B and C
    // collapse into one 21, and D adds 22.
    std::vector<int> created;
    for (const SimValue& row : request.params->items.at(6).items)
        created.push_back(static_cast<int>(row.items.at(0).number));
    EXPECT_EQ(created, (std::vector<int>{21, 22}));
    // Each row is read as page id, number, field 1 and field 17. The ids are still 0 because the
    // request is sent before the server has assigned 801 and 802.
    std::vector<std::vector<int>> pages;
    for (const SimValue& row : request.params->items.at(3).items)
        pages.push_back({static_cast<int>(row.items.at(0).number), static_cast<int>(row.items.at(7).number),
                         static_cast<int>(row.items.at(1).number), static_cast<int>(row.items.at(17).number)});
    EXPECT_EQ(pages, (std::vector<std::vector<int>>{{0, 1, 0, 3}, {0, 2, 0, 2}}));

    // A leaves its EI (and then takes its page's EI 61, type 1); B and C become EI 2100; D's EI was
    // not created and stays. Every box id 5 was dropped and the frames were given new ones.
    const std::vector<std::pair<int, int>> expected = {{61, 1}, {2100, 101}, {2100, 101}, {22, 101}};
    // Collecting the ids in a set proves they are distinct: four frames must leave four members,
    // and the former shared id 5 must not be one of them.
    std::set<int> boxIds;
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        EXPECT_EQ(frames_[i].GetStoredEiId(), expected[i].first) << i;
        EXPECT_EQ(frames_[i].GetEiType(), expected[i].second) << i;
        EXPECT_EQ(frames_[i].GetPreviewName(), L"") << i;
        boxIds.insert(frames_[i].GetBoxId());
    }
    EXPECT_EQ(boxIds.size(), frames_.size());
    EXPECT_EQ(boxIds.count(5), 0u);

    EXPECT_EQ(document_.GetDocumentId(), 900);
    EXPECT_EQ(document_.GetCeId(), 31);
    EXPECT_EQ(document_.GetDocType(), 1);
    EXPECT_EQ(document_.GetSyncValue(), 801);
    EXPECT_EQ(document_.GetExtraEiId(2100), 78) << "the EI list's record comes last";
    // Starts as false so that the later check shows the call really wrote it. The return value
    // says whether the EI is recorded, the argument whether its layout is checked out.
    bool layout = false;
    EXPECT_TRUE(document_.IsEiLayoutCheckedOut(2100, layout));
    EXPECT_TRUE(layout);
    EXPECT_FALSE(document_.IsEiLayoutCheckedOut(2200, layout)) << "an EI of another document";
    std::vector<KelPage> documentPages;
    document_.GetPages(documentPages);
    ASSERT_EQ(documentPages.size(), 2u);
    EXPECT_EQ(documentPages[0].GetPageId(), 801);
    EXPECT_EQ(documentPages[1].GetPageId(), 802);
    EXPECT_EQ(documentPages[1].GetExtraEiId(), 62);

    std::wstring path;
    ASSERT_TRUE(document_.GetFilePath(path));
    EXPECT_EQ(fs::path(path), PagesFolder(900) / "Page one.hsd");
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(fetcher.GetOpenDocuments().count(900), 1u);
}

// Covers two ways of failing: the server refuses the registration, or accepts it with names that
// cannot be used as a file name, so that the save fails. In both cases the document must still
// belong to its scratch file.
TEST_F(LocalDocumentTest, ARefusedRegistrationOrAnUnsafeNameChangesNothingOnDisk)
{
    struct Row {
        const char* name;
        SimAnswer answer;
        int code;
        bool registered;
    };
    // The order counts because both rows use the same document_. The refused row expects document
    // id 0 and untouched frames, which would no longer hold once the second row had registered the
    // document.
    const std::vector<Row> rows = {{"refused", SimAnswer::Error(12, L"No"), 12, false},
                                   {"names with separators", RegisterAnswer(L"c/d", L"a/b"), ERR_GUARDARDOC, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server_.SetAnswer(kRegister, row.answer);
        ZelDocFromServer fetcher;
        EXPECT_EQ(SoapFailure([&] { fetcher.ImportDocument(document_, 0, 0); }).first, row.code);
        // If "c/d" or "a/b" were joined to the page folder as they stand, a folder "c" or "a"
        // would be needed there, so the absence of both shows the names were not used as paths.
        EXPECT_FALSE(fs::exists(PagesFolder(900) / "c"));
        EXPECT_FALSE(fs::exists(PagesFolder(900) / "a"));
        std::wstring path;
        ASSERT_TRUE(document_.GetFilePath(path));
        EXPECT_EQ(fs::path(path), Scratch() / "mine.hsd");
        if (!row.registered) {
            EXPECT_EQ(document_.GetDocumentId(), 0);
            EXPECT_EQ(frames_[0].GetStoredEiId(), 20);
            EXPECT_EQ(frames_[0].GetBoxId(), 5);
            EXPECT_EQ(frames_[0].GetPreviewName(), L"p.png");
        }
    }
}

// One frame of the page import: how it is made, what the server answers, what happens.
struct ImportRow {
    // Also becomes the last part of the generated test's name, so it must be unique and made of
    // letters, digits or underscores.
    const char* name;
    bool text;
    bool embedded;
    int binaryId;
    int virtualPathId;
    bool skipEmbedded;
    bool skipText;
    bool answerFile;  // the binary download answers pic.png; else an answer without file
    int binaryRequests;
    const char* thrown;  // nullptr: nothing thrown; "<placing>": "Placing: " and the file's path
};

// GoogleTest finds this overload through the row's namespace and prints the name in failure
// messages instead of the struct's raw bytes.
void PrintTo(const ImportRow& row, std::ostream* out)
{
    *out << row.name;
}

class ImportFilesTest : public LocalDocumentTest, public ::testing::WithParamInterface<ImportRow>
{
};

TEST_P(ImportFilesTest, PlacesOrSkipsTheFrame)
{
    const ImportRow& row = GetParam();
    KelPageItem frame = NewFrame(row.text);
    if (row.embedded) {
        const fs::path picture = Scratch() / "old.png";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the picture is placed from the file.
        std::ofstream(picture, std::ios::binary) << kel_png_answer::PngBytes();
        hs::DocBuilder(document_.GetUIDRef()).AddPlacedFile(frame.GetUIDRef().GetUID(), hs::IDFile(picture), true);
        ASSERT_TRUE(frame.IsImageEmbedded());
    }
    // The ids are set after the picture has been placed, so nothing that placing does to the frame
    // can replace the row's values.
    frame.SetBinaryId(row.binaryId);
    frame.SetVirtualPathId(row.virtualPathId);
    server_.SetAnswer(kBinary, row.answerFile ? kel_png_answer::PngFileAnswer("pic.png") : SimAnswer::Data({}));
    KelPage page;
    ASSERT_TRUE(frame.GetPage(page));
    const hs::InterfacePtr<IZelModelUtils> utils = host_.Query<IZelModelUtils>();
    ASSERT_TRUE(utils);

    // An optional keeps "nothing thrown" apart from "thrown with an empty text", which is what the
    // row DownloadWithoutFile expects.
    std::optional<std::string> thrown;
    try {
        page.ImportFiles(row.skipEmbedded, row.skipText);
    } catch (const VyImportImageException& caught) {
        thrown = caught.what();
    }

    EXPECT_EQ(server_.Journal().CountForCode(kBinary), row.binaryRequests);
    EXPECT_EQ(server_.Journal().CountForCode(kVirtualPath), 0);
    if (row.binaryRequests > 0) {
        EXPECT_EQ(LastRequest(kBinary).IntParam(0), row.binaryId);
    }
    if (row.thrown == nullptr) {
        EXPECT_EQ(thrown, std::nullopt);
    } else {
        // The scratch path is not known when the table is written, so the row holds the marker
        // "<placing>" and the real message is put together here.
        const std::string placing = "Placing: " + (Scratch() / "pic.png").string();
        EXPECT_EQ(thrown, std::string(row.thrown) == "<placing>" ? placing : std::string(row.thrown));
    }
    // Checked for the throwing rows too: the placing flag must be cleared even when the import is
    // left by an exception.
    EXPECT_FALSE(utils->IsPlacingImage());
}

// The first two rows differ only in skipEmbedded, which turns zero downloads into one. An id of
// -3, or a virtual path 4 without a registered name, sends no request. The last two rows both
// download: one answer lacks the file, the other has a file that cannot be relinked into a frame
// without a picture.
INSTANTIATE_TEST_SUITE_P(
    Frames, ImportFilesTest,
    ::testing::Values(
        ImportRow{"EmbeddedSkipped", false, true, 5, 0, true, false, true, 0, nullptr},
        ImportRow{"EmbeddedRelinked", false, true, 5, 0, false, false, true, 1, nullptr},
        ImportRow{"TextFrameSkipped", true, false, 5, 0, false, true, true, 0, nullptr},
        ImportRow{"NegativeBinaryId", false, false, -3, 0, false, false, true, 0, nullptr},
        ImportRow{"VirtualPathWithoutName", false, false, 0, 4, false, false, true, 0, nullptr},
        ImportRow{"DownloadWithoutFile", false, false, 5, 0, false, false, false, 1, ""},
        ImportRow{"RelinkFails", false, false, 5, 0, false, false, true, 1, "<placing>"}),
    [](const ::testing::TestParamInfo<ImportRow>& info) { return std::string(info.param.name); });

// Importing the page's files as the check-in does, inside its own placing-image scope: the frames
// after one placed from its binary are still placed as the system's own, so the document observer
// leaves their asset ids alone (-1: an image the upload ignores), and the flag is the caller's
// again afterwards.
TEST_F(LocalDocumentTest, FilesImportedInsideAPlacingScopeStayTheSystemsPlacements)
{
    KelPageItem binary = NewFrame();
    const fs::path old = Scratch() / "old.png";
    std::ofstream(old, std::ios::binary) << kel_png_answer::PngBytes();
    hs::DocBuilder(document_.GetUIDRef()).AddPlacedFile(binary.GetUIDRef().GetUID(), hs::IDFile(old), false);
    binary.SetBinaryId(5);
    KelPageItem virtualPath = NewFrame();
    virtualPath.SetBinaryId(-1);
    virtualPath.SetVirtualPathId(4);
    // The name is what makes the virtual path usable: the table's row with path 4 and no name
    // sends no request, whereas this frame is expected to send one.
    virtualPath.SetTagRegistration(L"b.png");
    server_.SetAnswer(kBinary, kel_png_answer::PngFileAnswer("pic.png"));
    server_.SetAnswer(kVirtualPath, kel_png_answer::PngFileAnswer("b.png"));
    KelPage page;
    ASSERT_TRUE(binary.GetPage(page));
    const hs::InterfacePtr<IZelModelUtils> utils = host_.Query<IZelModelUtils>();
    ASSERT_TRUE(utils);

    {
        // The scope object lives until the closing brace, so the flag can be checked once while
        // the caller holds it and again after its release.
        const PlacingImageScope placing;
        page.ImportFiles(true, true);
        EXPECT_TRUE(utils->IsPlacingImage()) << "still the caller's placement";
    }

    EXPECT_EQ(server_.Journal().CountForCode(kBinary), 1);
    EXPECT_EQ(server_.Journal().CountForCode(kVirtualPath), 1);
    EXPECT_EQ(binary.GetBinaryId(), 5);
    EXPECT_EQ(virtualPath.GetBinaryId(), -1);
    EXPECT_FALSE(utils->IsPlacingImage());
}

TEST_F(LocalDocumentTest, TransientFlagsAreReadFromThePageData)
{
    std::vector<KelPage> pages;
    document_.GetPages(pages);
    ASSERT_FALSE(pages.empty());
    KelPage& page = pages.front();
    // Neighbouring flags get different values, so a getter that read the wrong flag of the pair
    // would be noticed.
    page.SetTransientFlag1(true);
    page.SetTransientFlag2(false);
    page.SetTransientFlag3(true);
    EXPECT_TRUE(page.GetTransientFlag1());
    EXPECT_FALSE(page.GetTransientFlag2());
    EXPECT_TRUE(page.GetTransientFlag3());

    // A default-constructed page stands for no page in a document, and its flags must read as
    // false.
    const KelPage none;
    EXPECT_FALSE(none.GetTransientFlag1() || none.GetTransientFlag2() || none.GetTransientFlag3());
}

}  // namespace
}  // namespace doc_from_server_test
