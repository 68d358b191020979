// Fetching server documents into the repository, finding their pages, closing them and giving them
// back, against the simulated content server.

#include "DocFromServerTestSupport.h"

#include "common/SCErrorTypes.h"
#include "commonZi/ContentManager/ZelDocFromServer.h"
#include "commonZi/KelPage.h"

#include <gtest/gtest.h>

#include <regex>

namespace doc_from_server_test {
namespace {

// Runs ZelDocFromServer against a simulated content server and checks three things: the requests
// it sent, the documents left open, and the files on disk. Each test scripts an answer with
// SetAnswer before the call that needs it, drives the fetcher, then reads the recorded request or
// the server's journal. SoapFailure turns a failed call into a code and text, with code -1 when
// nothing failed. "Open" (IsOpen) and "known to the fetcher" (GetOpenDocuments) are checked
// separately because some calls change only one. Rows are built from the shared bytes_, which
// SetUp fills before the test body runs.
class FetchTest : public DocFromServerTest
{
protected:
    void SetUp() override
    {
        DocFromServerTest::SetUp();
        bytes_ = DocumentBytes(Scratch(), {1, 1});
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with an
        // empty document.
        ASSERT_FALSE(bytes_.empty());
    }

    // The values are, in order, version, sync value, binary EI link, preview resolution, scale and
    // fixed width. A shorter list such as {4} sets just the version here. The name is widened char
    // by char, which is right for ASCII names only.
    SimValue Row(int documentId, const std::string& name, std::vector<int> values = {1, 0, 0, 72, 1000, 0}) const
    {
        return FetchRow(documentId, DocumentFile(name, std::wstring(name.begin(), name.end()), bytes_), std::move(values));
    }

    // Fetches document 7 (file "seven.hsd") with EIs 12 (layout), 14 (content) and 15 (neither).
    void FetchSeven(ZelDocFromServer& fetcher)
    {
        fetcher.AddDocumentId(7);
        // The second and third flags of an EI record mean layout and content checked out. The
        // sixth value is the owning document and the seventh the EI type.
        server_.SetAnswer(kGetDocuments, FetchAnswer({Row(7, "seven.hsd")}, {{12, true, true, false, 0, 7, 3},
                                                                               {14, true, false, true, 0, 7, 3},
                                                                               {15, false, false, false, 0, 7, 3}}));
        // An ASSERT in a helper leaves only the helper. After a failed fetch the calling test
        // still runs on, and its at(7) would then throw.
        const auto [code, text] = SoapFailure([&] { fetcher.GetDocuments(false, false, false, false); });
        ASSERT_EQ(code, -1) << text;
    }

    // Asks the document model rather than the fetcher, so a document that the fetcher has
    // forgotten but not closed still counts as open.
    static bool IsOpen(int documentId) { return KelDocument::FindOpenDocument(documentId, 1).IsValid(); }

    std::string bytes_;
};

TEST_F(FetchTest, RowsAreOpenedFromThePageFolderWithTheirValuesAndRecords)
{
    ZelDocFromServer fetcher;
    // Ids are added in descending order on purpose: the request must carry them sorted, and the
    // folder must be that of page 20, the smallest id, not of the first one added.
    for (const int id : {30, 20})
        fetcher.AddPageId(id);
    for (const int id : {7, 5})
        fetcher.AddDocumentId(id);
    for (const int id : {9, 8})
        fetcher.AddForwardedId(id);
    // Two rows carry document 7, and the later one must win: one open document, read from
    // second.hsd with version 2. EI 13 names document 99, which is not in the answer.
    server_.SetAnswer(kGetDocuments,
                      FetchAnswer({Row(7, "first.hsd"), Row(7, "second.hsd", {2, 33, 1, 144, 500, 600})},
                                  {{12, true, true, false, 61, 7, 3, 112, L"a"}, {13, true, true, true, 62, 99, 4, 113}}));

    fetcher.GetDocuments(true, false, true, false);

    const SimRequest& request = LastRequest(kGetDocuments);
    EXPECT_EQ(IntList(request, 0), (std::vector<int>{20, 30}));
    EXPECT_EQ(IntList(request, 1), (std::vector<int>{5, 7}));
    EXPECT_EQ(IntList(request, 2), std::vector<int>{});
    EXPECT_EQ(IntList(request, 7), (std::vector<int>{8, 9}));
    // The four GetDocuments arguments arrive as parameters 3, 4, 5 and 8, with the client type at
    // 6 and the forwarded ids at 7 in between.
    EXPECT_EQ(BoolParam(request, 3), true);
    EXPECT_EQ(BoolParam(request, 4), false);
    EXPECT_EQ(BoolParam(request, 5), true);
    EXPECT_EQ(BoolParam(request, 8), false);
    EXPECT_EQ(request.IntParam(6), ZelLoginData::GetInstance().GetClientType());

    // The file of the earlier row was written too and stays in the folder, although its document
    // gave way to the second row.
    EXPECT_TRUE(fs::is_regular_file(PagesFolder(20) / "first.hsd"));
    ASSERT_EQ(fetcher.GetOpenDocuments().size(), 1u);
    const KelDocument& document = fetcher.GetOpenDocuments().at(7);
    std::wstring path;
    ASSERT_TRUE(document.GetFilePath(path));
    EXPECT_EQ(fs::path(path), PagesFolder(20) / "second.hsd");
    EXPECT_EQ(document.GetDocumentId(), 7);
    EXPECT_EQ(document.GetVersion(), 2);
    EXPECT_EQ(document.GetSyncValue(), 33);
    EXPECT_EQ(document.GetBinaryEiLink(), 1);
    EXPECT_EQ(document.GetPreviewResolution(), 144);
    EXPECT_EQ(document.GetPreviewScale(), 500);
    EXPECT_EQ(document.GetPreviewFixedWidth(), 600);

    // Both start as the opposite of the expected value, so a getter that returns true without
    // writing its result fails the test.
    bool layout = false;
    bool content = true;
    EXPECT_TRUE(document.IsEiLayoutCheckedOut(12, layout));
    EXPECT_TRUE(document.IsEiContentCheckedOut(12, content));
    EXPECT_TRUE(layout);
    EXPECT_FALSE(content);
    EXPECT_EQ(document.GetEiType(12), 3);
    EXPECT_EQ(document.GetExtraEiId(12), 112);
    EXPECT_FALSE(document.IsEiLayoutCheckedOut(13, layout)) << "an EI of another document is not recorded";
}

TEST_F(FetchTest, EveryRequestIsStampedWithTheTransactionAndTheForwardedIds)
{
    struct Stamp {
        int transactionId;
        bool nonOwned;
    };
    for (const Stamp stamp : {Stamp{0, false}, Stamp{44, true}}) {
        SCOPED_TRACE(stamp.transactionId);
        ZelDocFromServer fetcher;
        fetcher.SetTransactionId(stamp.transactionId);
        fetcher.SetNonOwnedTransaction(stamp.nonOwned);
        fetcher.AddForwardedId(3);
        FetchSeven(fetcher);
        server_.SetAnswer(kUndo, SimAnswer::Data({}));
        fetcher.UndoAllDocuments();
        for (const int code : {kGetDocuments, kUndo}) {
            const SimRequest& request = LastRequest(code);
            // The transaction mode follows from the id: id 0 sends mode 0, id 44 sends mode 2. The
            // undo must repeat the stamp of the fetch.
            EXPECT_EQ(request.transaction, stamp.transactionId != 0 ? 2 : 0) << code;
            EXPECT_EQ(request.transactionId, stamp.transactionId) << code;
            EXPECT_EQ(request.nonOwnedTransaction, stamp.nonOwned) << code;
            // Forwarded ids sit at parameter 4 of an undo but at parameter 7 of a fetch.
            EXPECT_EQ(IntList(request, code == kUndo ? 4 : 7), std::vector<int>{3}) << code;
        }
    }
}

TEST_F(FetchTest, WithoutIdsNothingIsAsked)
{
    ZelDocFromServer fetcher;
    EXPECT_EQ(SoapFailure([&] { fetcher.GetDocuments(false, false, false, false); }).first, ERR_ERROR_INTERNO);
    // The empty journal shows that the call fails before any request goes out.
    EXPECT_EQ(server_.Journal().CountForCode(kGetDocuments), 0);
}

// A failing second fetch: document 5 of the first fetch stays open and known.
struct FailureRow {
    const char* name;
    // A function rather than a ready answer, because the parameter rows are built before SetUp has
    // produced the document bytes.
    std::function<SimAnswer(const std::string& bytes)> answer;
    int code;
    std::string text;
    bool stopServer = false;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of a dump
// of its raw bytes.
void PrintTo(const FailureRow& row, std::ostream* out)
{
    *out << row.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one FetchTest already has.
class FetchFailureTest : public FetchTest, public ::testing::WithParamInterface<FailureRow>
{
};

TEST_P(FetchFailureTest, FailsWithTheCodeAndKeepsTheEarlierDocuments)
{
    ZelDocFromServer fetcher;
    fetcher.AddDocumentId(5);
    server_.SetAnswer(kGetDocuments, FetchAnswer({Row(5, "five.hsd")}));
    fetcher.GetDocuments(false, false, false, false);
    // Counted after document 5 is open and compared with itself later, so documents open for other
    // reasons do not disturb the check.
    const std::size_t openBefore = [] {
        std::vector<ZiDocument> open;
        GetOpenDocuments(open);
        return open.size();
    }();

    server_.SetAnswer(kGetDocuments, GetParam().answer(bytes_));
    if (GetParam().stopServer)
        server_.Stop();
    const auto [code, text] = SoapFailure([&] { fetcher.GetDocuments(false, false, false, false); });

    EXPECT_EQ(code, GetParam().code);
    EXPECT_EQ(text, GetParam().text);
    EXPECT_EQ(fetcher.GetOpenDocuments().size(), 1u);
    EXPECT_TRUE(IsOpen(5));
    std::vector<ZiDocument> open;
    GetOpenDocuments(open);
    EXPECT_EQ(open.size(), openBefore) << "nothing opened for the failing row";
    // From inside a page folder, "../x.indd" would land in that folder's parent, so this is where
    // an escaped file would show up.
    EXPECT_FALSE(fs::exists(PagesFolder(5).parent_path() / "x.indd"));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FetchFailureTest,
    ::testing::Values(
        FailureRow{"ServerError", [](const std::string&) { return SimAnswer::Error(12, L"Refused"); }, 12, "Refused"},
        FailureRow{"NotListening", [](const std::string&) { return SimAnswer::Data({}); }, ERR_ENGINE,
                   "Connection refused: connect failed in tcp_connect()", true},
        FailureRow{"Unopenable",
                   [](const std::string&) {
                       return FetchAnswer({FetchRow(9, DocumentFile("bad.hsd", L"bad.hsd", "not a document"))});
                   },
                   ERR_ABRIRDOC, "Document Id: 9, version 1: the downloaded file is damaged and cannot be opened"},
        FailureRow{"AttachmentOutsideTheFolder",
                   [](const std::string& bytes) {
                       // Both names leave the folder here, and the attachment's name is refused
                       // first, with ERR_ENGINE. In the next row the attachment name is plain and
                       // only the row's name is bad, which gives ERR_ABRIRDOC and the document id
                       // as text.
                       return FetchAnswer({FetchRow(9, DocumentFile("../x.indd", L"../x.indd", bytes))});
                   },
                   ERR_ENGINE, "Cannot save to file, because the file name in the attachment is not a plain file name: ../x.indd"},
        FailureRow{"RowNameOutsideTheFolder",
                   [](const std::string& bytes) {
                       return FetchAnswer({FetchRow(9, DocumentFile("plain.hsd", L"../x.indd", bytes))});
                   },
                   ERR_ABRIRDOC, "9"}),
    [](const ::testing::TestParamInfo<FailureRow>& info) { return std::string(info.param.name); });

// A damaged download (its file does not open) and the rows after it were checked out to the fetch
// but never opened: they are given back by their EIs at once and their files go; the documents
// opened before stay open and known.
TEST_F(FetchTest, ADamagedDownloadAndTheRowsAfterItAreGivenBackAndTheirFilesRemoved)
{
    ZelDocFromServer fetcher;
    fetcher.AddPageId(40);
    fetcher.AddForwardedId(3);
    server_.SetAnswer(kGetDocuments,
                      FetchAnswer({Row(5, "five.hsd"), FetchRow(9, DocumentFile("bad.hsd", L"bad.hsd", "not a document"), {4}),
                                   Row(11, "eleven.hsd")},
                                  {{51, true, true, true, 40, 5, 3}, {91, true, true, true, 41, 9, 3},
                                   {92, true, false, true, 41, 9, 3}, {111, true, true, false, 42, 11, 3}}));
    // Scripted before the fetch because GetDocuments itself sends this undo while it is failing.
    server_.SetAnswer(kUndo, SimAnswer::Data({}));

    const auto [code, text] = SoapFailure([&] { fetcher.GetDocuments(false, false, false, false); });
    EXPECT_EQ(code, ERR_ABRIRDOC);
    EXPECT_EQ(text, "Document Id: 9, version 4: the downloaded file is damaged and cannot be opened");
    ASSERT_EQ(server_.Journal().CountForCode(kUndo), 1);
    const SimRequest& undo = LastRequest(kUndo);
    // EI 51 is missing because document 5 opened and is kept. 91 and 92 belong to the damaged
    // document 9, and 111 to document 11, which was never tried.
    EXPECT_EQ(IntList(undo, 0), (std::vector<int>{91, 92, 111}));
    EXPECT_EQ(IntList(undo, 4), std::vector<int>{3});
    EXPECT_TRUE(fs::is_regular_file(PagesFolder(40) / "five.hsd"));
    EXPECT_FALSE(fs::exists(PagesFolder(40) / "bad.hsd"));
    EXPECT_FALSE(fs::exists(PagesFolder(40) / "eleven.hsd"));
    ASSERT_EQ(fetcher.GetOpenDocuments().size(), 1u);
    EXPECT_TRUE(IsOpen(5));
    EXPECT_FALSE(IsOpen(11));
}

// The server checked the documents out, then the answer broke off in the middle of the document
// file: the fetch is given back (an undo without EI ids, in the fetch's transaction) and nothing
// stays open or in the page folder.
TEST_F(FetchTest, ACutDownloadGivesTheWholeFetchBack)
{
    ZelDocFromServer fetcher;
    fetcher.AddDocumentId(7);
    fetcher.AddForwardedId(3);
    fetcher.SetTransactionId(41);
    server_.SetAnswer(kUndo, SimAnswer::Data({}));
    SimAnswer cut = FetchAnswer({Row(7, "seven.hsd")});
    // The cut falls past half the document. With 10000 bytes it comes at 5900, and the reported
    // count must lie above 5000 and below 5900, since the HTTP head uses up part of the 5900.
    cut.cutAfterBytes = 900 + bytes_.size() / 2;
    server_.SetAnswer(kGetDocuments, cut);

    const auto [code, text] = SoapFailure([&] { fetcher.GetDocuments(false, false, false, false); });

    EXPECT_EQ(code, ERR_ENGINE);
    // The bytes of the answer's body that came (the HTTP head before it is not counted).
    std::smatch bytes;
    // The match results point into text, so text has to outlive them.
    ASSERT_TRUE(std::regex_match(text, bytes, std::regex("download cut after ([0-9]+) bytes"))) << text;
    EXPECT_GT(std::stoul(bytes[1]), bytes_.size() / 2) << "the cause is named with how far it came";
    EXPECT_LT(std::stoul(bytes[1]), *cut.cutAfterBytes);
    ASSERT_EQ(server_.Journal().CountForCode(kUndo), 1) << "the fetch is undone";
    const SimRequest& undo = LastRequest(kUndo);
    EXPECT_EQ(IntList(undo, 0), std::vector<int>{});
    EXPECT_EQ(IntList(undo, 4), std::vector<int>{3});
    EXPECT_EQ(undo.transactionId, 41);
    EXPECT_TRUE(fetcher.GetOpenDocuments().empty());
    EXPECT_FALSE(IsOpen(7));
}

TEST_F(FetchTest, APageIsChosenBySideOrIsTheFirstPage)
{
    // Facing pages: sides 2, 3, 2; single pages: sides 1, 1, 1 (no page has the side asked for).
    struct PageRow {
        bool facing;
        int flag;
        std::size_t index;
    };
    // With facing pages the odd flags 1 and 3 give index 0 (side 2) and the even flags 0 and 2
    // give index 1 (side 3). Index 2 also has side 2, but the first match wins.
    for (const PageRow row : {PageRow{true, 1, 0}, {true, 3, 0}, {true, 0, 1}, {true, 2, 1}, {false, 1, 0}, {false, 0, 0}}) {
        SCOPED_TRACE(std::to_string(row.facing) + " " + std::to_string(row.flag));
        // Must come before FetchSeven, which builds its row from bytes_.
        bytes_ = DocumentBytes(Scratch(), {2}, row.facing);
        ZelDocFromServer fetcher;
        FetchSeven(fetcher);
        std::vector<KelPage> pages;
        fetcher.GetOpenDocuments().at(7).GetPages(pages);
        std::vector<int> sides;
        for (const KelPage& page : pages)
            sides.push_back(page.GetPageSide());
        ASSERT_EQ(sides, row.facing ? (std::vector<int>{2, 3, 2}) : (std::vector<int>{1, 1, 1}));
        KelPage page;
        fetcher.GetPage(7, row.flag, page);
        EXPECT_EQ(page.GetUIDRef(), pages[row.index].GetUIDRef());
        // Closes document 7 so that the next row opens it afresh from its own bytes instead of
        // meeting the one with the previous layout.
        fetcher.CloseAllDocuments(true);
    }
    KelPage page;
    ZelDocFromServer fetcher;
    EXPECT_EQ(SoapFailure([&] { fetcher.GetPage(8, 0, page); }),
              (std::pair<int, std::string>{ERR_ERROR_INTERNO, "Document page not found"}));
}

TEST_F(FetchTest, UndoSendsTheCheckedOutEisAndClosesTheDocument)
{
    ZelDocFromServer fetcher;
    FetchSeven(fetcher);
    // A copy, because a successful undo removes the fetcher's own entry while the call is still
    // using the document.
    KelDocument document = fetcher.GetOpenDocuments().at(7);
    server_.SetAnswer(kUndo, SimAnswer::Data({}));

    fetcher.UndoGetDocument(document);

    const SimRequest& request = LastRequest(kUndo);
    // EI 15 is left out, as neither its layout nor its content was checked out.
    EXPECT_EQ(IntList(request, 0), (std::vector<int>{12, 14}));
    EXPECT_EQ(BoolParam(request, 1), true);
    EXPECT_EQ(BoolParam(request, 2), true);
    EXPECT_EQ(request.IntParam(3), ZelLoginData::GetInstance().GetClientType());
    EXPECT_FALSE(IsOpen(7));
    EXPECT_TRUE(fetcher.GetOpenDocuments().empty());
}

TEST_F(FetchTest, ARefusedUndoKeepsTheDocumentUntilTheWholeUndo)
{
    ZelDocFromServer fetcher;
    FetchSeven(fetcher);
    KelDocument document = fetcher.GetOpenDocuments().at(7);
    server_.SetAnswer(kUndo, SimAnswer::Error(40, L"Busy"));

    EXPECT_EQ(SoapFailure([&] { fetcher.UndoGetDocument(document); }), (std::pair<int, std::string>{40, "Busy"}));
    EXPECT_TRUE(IsOpen(7));
    EXPECT_EQ(fetcher.GetOpenDocuments().count(7), 1u);

    // The server still answers with error 40. Unlike UndoGetDocument, the whole undo lets no
    // failure out and closes the document anyway.
    fetcher.UndoAllDocuments();
    EXPECT_FALSE(IsOpen(7));
    EXPECT_TRUE(fetcher.GetOpenDocuments().empty());
}

TEST_F(FetchTest, ResetForgetsWithoutClosingAndDeletesTheMadeFiles)
{
    ZelDocFromServer fetcher;
    FetchSeven(fetcher);
    fs::create_directories(Scratch());
    const fs::path made = Scratch() / "page.pdf";
    const fs::path editor = Scratch() / "editor.xml";
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before Reset runs.
    for (const fs::path& file : {made, editor})
        std::ofstream(file) << "x";
    fetcher.AddMadeFile(made.wstring());
    fetcher.AddEditorFile(editor.wstring());
    // This path is never created: Reset has to pass over a missing file without failing.
    fetcher.AddMadeFile((Scratch() / "never-made.pdf").wstring());

    fetcher.Reset();
    // After Reset the fetcher knows no documents, so this must send nothing and leave document 7
    // open.
    fetcher.UndoAllDocuments();

    EXPECT_FALSE(fs::exists(made));
    EXPECT_FALSE(fs::exists(editor));
    EXPECT_TRUE(IsOpen(7));
    EXPECT_TRUE(fetcher.GetOpenDocuments().empty());
    EXPECT_EQ(server_.Journal().CountForCode(kUndo), 0);
}

TEST_F(FetchTest, CloseAllClosesTheWantedDocuments)
{
    // Either value must close and forget the document. The second pass also shows that id 7 can be
    // fetched again once closed.
    for (const bool removeFolder : {false, true}) {
        ZelDocFromServer fetcher;
        FetchSeven(fetcher);
        fetcher.CloseAllDocuments(removeFolder);
        EXPECT_FALSE(IsOpen(7)) << removeFolder;
        EXPECT_TRUE(fetcher.GetOpenDocuments().empty());
    }
}

}  // namespace
}  // namespace doc_from_server_test
