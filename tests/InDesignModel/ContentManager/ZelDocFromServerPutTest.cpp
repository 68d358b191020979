// Checking a fetched document back in and making its preview PDFs, against the simulated content
// server.

#include "DocFromServerTestSupport.h"

#include "common/SCErrorTypes.h"
#include "commonZi/ContentManager/ZelDocFromServer.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/KelPngAnswer.h"
#include "commonZi/VyZiPageData.h"
#include "host/testing/TextBuilder.h"
#include "soap/Commands/SDInfoDoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

namespace doc_from_server_test {
namespace {

// Checks a fetched document back in and compares the exact sequence of requests and the contents
// of the final put. The fixture fetches document 7, a test scripts the synchronisation and put
// answers, and PutDocument runs between them whatever the returned page rows ask for: merging a
// newer version, close-off checks, file imports or previews. A failure after the synchronisation
// must end in an unlock instead of a put. Answers are kept by request code and the fetcher is
// shared within a test, so looping tests clear the journal and close the documents between rounds.
constexpr int kSync = 53;
constexpr int kPut = 180;
constexpr int kUnlock = 74;
constexpr int kDocumentInfo = 286;
constexpr int kPagePreset = 240;
constexpr int kDocumentPreview = 239;
constexpr int kGetPresets = 113;
constexpr int kGetSchemaAndContent = 112;
constexpr int kVerifyBinaries = 298;
constexpr int kDownloadDoc = 49;
constexpr int kDownloadBinary = 99;

// Answers a preset request with a list of one row: id, name, version and the preset file. The name
// inside the file differs from the one in the row on purpose.
SimAnswer PresetRows(int id, const std::wstring& name, int version)
{
    return SimAnswer::Data({SimValue::Array({SimValue::Array(
        {SimValue::Int(id), SimValue::String(name), SimValue::Int(version),
         SimValue::Base64("Name=Inside The File\nDescription=From the server\nCompatibility=1.4\n")})})});
}

/** The preset list of a page row: (id, name, version). */
SimValue ExtraPresets(int id, const std::wstring& name, int version)
{
    return SimValue::Array({SimValue::Array({SimValue::Int(id), SimValue::String(name), SimValue::Int(version)})});
}

/** A page row of the synchronisation's answer. */
struct SyncRow
{
    // Tests fill this struct by position, as in {1, 210, 0, 0, L"", 7, false}, so the member order
    // is part of its use; a new member belongs at the end, with a default.
    int number = 1;
    int pageId = 0;
    // Kind 0 only gives the page its id, kind 1 also records the EI given with it, and kind 2
    // drops the EI and leaves the page alone.
    int kind = 0;
    int eiId = 0;
    std::wstring eiText;
    int mainPreset = 0;
    // True by default, so a row gets previews only if a test names a main preset and also sets
    // this to false.
    bool noPreviews = true;
    bool checks = false;
    int storedEi = 0;
    bool importFiles = false;

    SimValue ToValue() const
    {
        // Twenty-one positional fields, indexes 0 to 20. Those not assigned below stay Empty, as a
        // server would leave values it does not give.
        std::vector<SimValue> fields(21, SimValue::Empty());
        fields[0] = SimValue::Int(number);
        fields[1] = SimValue::Int(pageId);
        fields[3] = SimValue::Int(kind);
        fields[4] = SimValue::Int(eiId);
        fields[5] = SimValue::String(eiText);
        fields[6] = SimValue::Int(mainPreset);
        fields[10] = SimValue::Bool(noPreviews);
        fields[16] = SimValue::Bool(importFiles);
        fields[19] = SimValue::Bool(checks);
        fields[20] = SimValue::Int(storedEi);
        // Preset 0 means none, and then the name, the version and the extra list stay Empty. Any
        // other id also brings the extra preset 9, so one such row can lead to previews for two
        // presets.
        if (mainPreset != 0) {
            fields[7] = SimValue::String(L"Prensa");
            fields[8] = SimValue::Int(1);
            fields[14] = ExtraPresets(9, L"Prensa", 1);
        }
        return SimValue::Array(std::move(fields));
    }
};

/** The synchronisation's answer: the page rows, the record of a newer server version (or none)
    and the EI whose editor file goes with the document. */
SimAnswer SyncAnswer(const std::vector<SyncRow>& rows, int editorEi = 0, SimValue newer = SimValue::Empty())
{
    std::vector<SimValue> values;
    for (const SyncRow& row : rows)
        values.push_back(row.ToValue());
    // Four values in fixed order: the page rows, the newer document's record, a flag that is false
    // in these tests, and the EI whose editor file is wanted, 0 for none.
    return SimAnswer::Data({SimValue::Array(std::move(values)), std::move(newer), SimValue::Bool(false),
                            SimValue::Int(editorEi)});
}

/** A document record of the synchronisation's answer: document 7 in the version, its file's name
    and its type. */
SimValue NewerDocument(int version, const std::wstring& name, int type)
{
    std::vector<SimValue> record(SDInfoDoc::kFieldCount, SimValue::Empty());
    record[0] = SimValue::Int(7);
    record[1] = SimValue::Int(version);
    record[2] = SimValue::String(name);
    record[3] = SimValue::Int(type);
    return SimValue::Array(std::move(record));
}

/** The put answer: a document record with the new version in field 1. */
SimAnswer PutAnswer(int version)
{
    std::vector<SimValue> record(29, SimValue::Empty());
    record[0] = SimValue::Int(7);
    record[1] = SimValue::Int(version);
    return SimAnswer::Data({SimValue::Array(std::move(record))});
}

class PutTest : public DocFromServerTest
{
protected:
    // Only the document's bytes are prepared here. Fetching is left to the tests, because some of
    // them fetch the document anew for every round of a loop.
    void SetUp() override
    {
        DocFromServerTest::SetUp();
        bytes_ = DocumentBytes(Scratch(), {1});
        ASSERT_FALSE(bytes_.empty());
    }

    // Fetches document 7 (two pages) with EI 12 (layout checked out) and EI 15 (nothing).
    KelDocument FetchSeven()
    {
        // Id 8 is forwarded so that a test can find it again in parameter 4 of the put. The put
        // flag marks the fetch as one made for checking in.
        fetcher_.AddDocumentId(7);
        fetcher_.AddForwardedId(8);
        fetcher_.SetPutFlag(true);
        server_.SetAnswer(kGetDocuments,
                          FetchAnswer({FetchRow(7, DocumentFile("seven.hsd", L"seven.hsd", bytes_))},
                                      {{12, true, true, false, 0, 7, 3}, {15, false, false, false, 0, 7, 3}}));
        const auto [code, text] = SoapFailure([&] { fetcher_.GetDocuments(false, false, false, false); });
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns one. Callers that depend on the document check IsValid themselves.
        EXPECT_EQ(code, -1) << text;
        EXPECT_EQ(fetcher_.GetOpenDocuments().count(7), 1u);
        return KelDocument::FindOpenDocument(7, 1);
    }

    // The check-in's requests, without the fetch and the content loads of the content processing.
    std::vector<int> Codes()
    {
        // Codes are kept in the order sent, so a comparison covers order as well as presence.
        // Leaving out the fetch codes lets a test with a single round go without clearing the
        // journal.
        std::vector<int> codes;
        for (const SimRequest& request : server_.Journal().Requests())
            if (request.commandType != kGetDocuments && request.commandType != kGetSchemaAndContent)
                codes.push_back(request.commandType);
        return codes;
    }

    // Checks the document in (kept, without editor file): the code thrown (-1 for none), its text
    // and the check-in's requests.
    void ExpectCheckIn(KelDocument& document, int code, const std::string& text, const std::vector<int>& codes)
    {
        const auto [thrown, message] = SoapFailure([&] { fetcher_.PutDocument(document, true, false); });
        EXPECT_EQ(thrown, code) << message;
        // The text is compared only when an error is expected; for a success the message has
        // already been printed by the check above if something was thrown.
        if (code != -1) {
            EXPECT_EQ(message, text);
        }
        EXPECT_EQ(Codes(), codes);
    }

    // Serves as the file of the fetched document and, in the merge test, also as the file of the
    // newer server version.
    std::string bytes_;
    ZelDocFromServer fetcher_;
};

TEST_F(PutTest, AKeptCheckInSynchronisesThePagesAndSendsTheDocumentWithItsPagesAndEis)
{
    KelDocument document = FetchSeven();
    ASSERT_TRUE(document.IsValid());
    // Page 1 becomes 210 and brings EI 31 as a kind-1 row; page 2 becomes 211 without an EI. That
    // gives one page of each sort in a single check-in.
    server_.SetAnswer(kSync, SyncAnswer({{1, 210, 1, 31, L"page EI", 0, true, false, 31}, {2, 211, 0}}));
    server_.SetAnswer(kPut, PutAnswer(9));

    const auto [code, text] = SoapFailure([&] { fetcher_.PutDocument(document, true, false); });
    ASSERT_EQ(code, -1) << text;

    EXPECT_EQ(Codes(), (std::vector<int>{kSync, kPut}));
    const SimRequest& sync = LastRequest(kSync);
    EXPECT_EQ(sync.IntParam(0), 7);
    ASSERT_EQ(sync.params->items.at(2).items.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const SimValue& row = sync.params->items[2].items[i];
        EXPECT_EQ(row.items.at(0).number, i + 1) << "page number";
        EXPECT_EQ(row.items.at(15).number, 1) << "always true";
        EXPECT_EQ(row.items.at(13).kind, SimValue::Kind::Empty) << "no page value given";
    }

    const SimRequest& put = LastRequest(kPut);
    EXPECT_EQ(put.IntParam(3), ZelLoginData::GetInstance().GetClientType());
    // The id forwarded in FetchSeven.
    EXPECT_EQ(IntList(put, 4), std::vector<int>{8});
    // Parameter 5 carries the "keep" argument: true here, and false when PutAllDocuments closes
    // the documents.
    EXPECT_EQ(BoolParam(put, 5), true);
    EXPECT_EQ(BoolParam(put, 8), true);
    EXPECT_EQ(put.params->items.at(6).items.size(), 2u) << "the returned rows travel unchanged";
    const SimValue& record = put.params->items.at(0);
    EXPECT_EQ(record.items.at(0).number, 7);
    EXPECT_EQ(record.items.at(5).attachmentType, "DocumentoInDesign");
    EXPECT_EQ(record.items.at(5).bytes.empty(), false);
    ASSERT_EQ(record.items.at(22).items.size(), 2u);
    EXPECT_EQ(record.items[22].items[0].items.at(0).number, 210);
    EXPECT_EQ(record.items[22].items[1].items.at(0).number, 211);
    std::vector<int> eis;
    for (const SimValue& ei : put.params->items.at(1).items)
        eis.push_back(static_cast<int>(ei.items.at(0).number));
    // EI 12 was fetched with its layout checked out and 31 was added by the synchronisation row.
    // EI 15 was fetched with nothing checked out, so it must not travel.
    EXPECT_EQ(eis, (std::vector<int>{12, 31})) << "only EIs with something checked out";

    // The document takes the version from field 1 of the put answer's record.
    EXPECT_EQ(document.GetVersion(), 9);
    std::vector<KelPage> pages;
    document.GetPages(pages);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].GetPageId(), 210);
    EXPECT_EQ(document.GetEiPageId(31), 210);
    // The lookup still passes 1 although the version is now 9, so the second argument is not the
    // version.
    EXPECT_TRUE(KelDocument::FindOpenDocument(7, 1).IsValid());
}

TEST_F(PutTest, ACheckInNotKeptClosesAndForgetsTheDocument)
{
    FetchSeven();
    server_.SetAnswer(kSync, SyncAnswer({{1, 210}, {2, 211}}));
    server_.SetAnswer(kPut, PutAnswer(9));

    // Called without SoapFailure, so an error thrown here fails the test by itself.
    fetcher_.PutAllDocuments();

    EXPECT_EQ(Codes(), (std::vector<int>{kSync, kPut}));
    EXPECT_FALSE(KelDocument::FindOpenDocument(7, 1).IsValid());
    EXPECT_TRUE(fetcher_.GetOpenDocuments().empty());
    EXPECT_EQ(BoolParam(LastRequest(kPut), 5), false);
}

// Failures after the synchronisation unlock the document before the error reaches the caller; a
// failure before it leaves the server untouched. No failure ends as a success.
TEST_F(PutTest, FailuresAfterTheSynchronisationUnlockAndNeverEndNormally)
{
    // A row replaces server answers through its script, then names the code PutDocument must
    // throw, -1 for none, and the requests expected in order.
    struct Row {
        const char* name;
        std::function<void(SimulatedServer&)> script;
        int code;
        std::vector<int> codes;
    };
    const std::vector<Row> rows = {
        {"put refused",
         [](SimulatedServer& server) {
             // A put the server refuses with an error needs no further question: the document is
             // unlocked and the server's code 12 reaches the caller.
             server.SetAnswer(kSync, SyncAnswer({{1, 210}}));
             server.SetAnswer(kPut, SimAnswer::Error(12, L"locked"));
         },
         12, {kSync, kPut, kUnlock}},
        // A put without an answer may have been stored: the server's version of the document says.
        {"put answered with garbage",
         [](SimulatedServer& server) {
             server.SetAnswer(kSync, SyncAnswer({{1, 210}}));
             server.SetAnswer(kPut, SimAnswer::Garbage());
             // The third value is the server's version. It is still 1, the version that was
             // fetched, so the put was not stored and the check-in counts as failed.
             server.SetAnswer(kDocumentInfo, SimAnswer::Data({SimValue::Int(7), SimValue::Int(1), SimValue::Int(1)}));
         },
         ERR_ENGINE, {kSync, kPut, kDocumentInfo, kUnlock}},
        {"server gone after the synchronisation",
         [](SimulatedServer& server) {
             server.SetAnswer(kSync, SyncAnswer({{1, 210}}));
             SimAnswer cut = PutAnswer(3);
             // With zero bytes let through, nothing of the answer arrives. The version question is
             // cut as well, so the outcome cannot be confirmed; that counts as a failure, and the
             // unlock is still sent.
             cut.cutAfterBytes = 0;
             server.SetAnswer(kPut, cut);
             server.SetAnswer(kDocumentInfo, cut);
         },
         ERR_ENGINE, {kSync, kPut, kDocumentInfo, kUnlock}},
        {"put stored, its answer lost",
         [](SimulatedServer& server) {
             server.SetAnswer(kSync, SyncAnswer({{1, 210}}));
             SimAnswer cut = PutAnswer(3);
             cut.cutAfterBytes = 0;
             server.SetAnswer(kPut, cut);
             // Here the server reports version 2 against the fetched 1, so the put did arrive. The
             // check-in succeeds without its answer, and no unlock follows.
             server.SetAnswer(kDocumentInfo, SimAnswer::Data({SimValue::Int(7), SimValue::Int(1), SimValue::Int(2)}));
         },
         -1, {kSync, kPut, kDocumentInfo}},
        {"synchronisation refused",
         [](SimulatedServer& server) { server.SetAnswer(kSync, SimAnswer::Error(14, L"no")); }, 14, {kSync}},
        {"close-off checks asked on a clean document",
         [](SimulatedServer& server) {
             // The last true asks for the close-off checks. The fetched document has nothing for
             // them to object to, so they pass without a request of their own.
             server.SetAnswer(kSync, SyncAnswer({{1, 210, 0, 0, L"", 0, true, true}}));
         },
         -1, {kSync, kPut}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KelDocument document = FetchSeven();
        server_.Journal().Clear();
        // The plain put answer is set before the script so that the script can override it. It
        // also replaces a refused or cut answer left by the previous row.
        server_.SetAnswer(kPut, PutAnswer(3));
        row.script(server_);
        const auto [code, text] = SoapFailure([&] { fetcher_.PutDocument(document, true, false); });
        EXPECT_EQ(code, row.code) << text;
        EXPECT_EQ(Codes(), row.codes);
        // Each row needs a freshly fetched document, so this one is closed before the next
        // FetchSeven.
        fetcher_.CloseAllDocuments(true);
    }
}

// The document was built in memory and has no file yet, so the check-in has to save it first. When
// that fails, the error names the document id and not even the synchronisation is requested.
TEST_F(PutTest, AFirstSaveThatFailsSendsNothing)
{
    hs::DocBuilder builder({612, 792, false, 1});
    KelDocument document(builder.GetDocument());
    document.SetDocumentId(44);
    const auto [code, text] = SoapFailure([&] { fetcher_.PutDocument(document, true, false); });
    EXPECT_EQ(code, ERR_GUARDARDOC);
    EXPECT_EQ(text, "Doc Id: 44");
    EXPECT_TRUE(Codes().empty());
    // This document was not opened through the fetcher, so the test closes it itself.
    document.Close();
}

TEST_F(PutTest, APresetOutsideTheFilterGetsNoPreview)
{
    KelDocument document = FetchSeven();
    // The filter lets only preset 5 through, while the row names 7 as the main preset and 9 as the
    // extra one. Both fall out before anything is installed, so no preset request appears among
    // the codes.
    fetcher_.AddPresetFilterId(5);
    server_.SetAnswer(kSync, SyncAnswer({{1, 210, 0, 0, L"", 7, false}}));
    server_.SetAnswer(kPut, PutAnswer(9));
    const auto [code, text] = SoapFailure([&] { fetcher_.PutDocument(document, true, false); });
    ASSERT_EQ(code, -1) << text;
    EXPECT_EQ(Codes(), (std::vector<int>{kSync, kPut})) << "neither the main nor the extra preset is installed";
    EXPECT_TRUE(LastRequest(kPut).params->items.at(2).items.empty());
    EXPECT_TRUE(fs::is_empty(fs::path(Repository().GetPDFPath())));
}

TEST_F(PutTest, ADocumentPreviewNeedsAnOpenDocumentAndAPageThatPassesTheFilter)
{
    // Document 99 is not open. The call fails before any request, which the code list further down
    // confirms, as it holds only the two page preset requests.
    const auto [closedCode, closedText] = SoapFailure([&] { fetcher_.MakeDocumentPreviewToUser(99); });
    EXPECT_EQ(closedCode, ERR_FICHERO_NO_EXISTE);
    EXPECT_EQ(closedText, "Doc Id: 99");

    FetchSeven();
    // The server names preset 7 for the pages while the filter admits only 9. Both pages are asked
    // about, none is left, and so there is no PDF to upload.
    fetcher_.AddPresetFilterId(9);
    server_.SetAnswer(kPagePreset, SimAnswer::Data({SimValue::Int(7), SimValue::String(L"seven"), SimValue::Int(1)}));
    const auto [code, text] = SoapFailure([&] { fetcher_.MakeDocumentPreviewToUser(7, 3); });
    EXPECT_EQ(code, ERR_ERROR_INTERNO);
    EXPECT_EQ(Codes(), (std::vector<int>{kPagePreset, kPagePreset}));
    EXPECT_EQ(server_.Journal().CountForCode(kDocumentPreview), 0);
    const SimRequest& preset = LastRequest(kPagePreset);
    EXPECT_EQ(preset.IntParam(1), 1);
    fetcher_.CloseAllDocuments(true);
}

// Each page preview is one record per preset, plus the low-resolution copy of the main preset when
// the optimiser is on; the PDFs carry the file type and are gone once the request has been sent.
TEST_F(PutTest, PagePreviewsAreAttachedPerPresetWithTheLowResolutionCopyWhenTheOptimiserIsOn)
{
    // Setting 0 turns the optimiser off and gives two preview records; 50 turns it on and gives
    // three.
    for (const int setting : {0, 50}) {
        SCOPED_TRACE(setting);
        // The user id becomes part of the file names: user 5 and page 210 give PDF_5_210.pdf.
        loginData_->SetUserId(5);
        loginData_->SetPdfOptimizerSetting(setting);
        KelDocument document = FetchSeven();
        server_.Journal().Clear();
        server_.SetAnswer(kGetPresets, PresetRows(7, L"Prensa", 1));
        server_.SetAnswer(kSync, SyncAnswer({{1, 210, 0, 0, L"", 7, false}, {2, 211}}));
        server_.SetAnswer(kPut, PutAnswer(9));
        const auto [code, text] = SoapFailure([&] { fetcher_.PutDocument(document, true, false); });
        ASSERT_EQ(code, -1) << text;

        struct Expected {
            int kind;
            int preset;
            std::string name;
        };
        // The order is checked too: the main preset as kind 1, its low-resolution copy as kind 3
        // under the same preset id 7, then the extra preset 9 as kind 2.
        std::vector<Expected> expected = {{1, 7, "PDF_5_210.pdf"}};
        if (setting != 0)
            expected.push_back({3, 7, "PDF_5_210LR.pdf"});
        expected.push_back({2, 9, "PDF_5_210OP_(P9).pdf"});
        const SimValue& previews = LastRequest(kPut).params->items.at(2);
        ASSERT_EQ(previews.items.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const SimValue& record = previews.items[i];
            EXPECT_EQ(record.items.at(0).number, 210);
            // Stays 7 for the extra preset 9 as well, so this field holds the document's id and
            // not the preset's.
            EXPECT_EQ(record.items.at(1).number, 7);
            // The page is 612 by 792 points, sent as whole hundredths: 612 x 100 = 61200 and 792 x
            // 100 = 79200.
            EXPECT_EQ(record.items.at(3).number, 61200) << "width x 100";
            EXPECT_EQ(record.items.at(4).number, 79200) << "height x 100";
            EXPECT_EQ(record.items.at(5).number, expected[i].kind);
            EXPECT_EQ(record.items.at(6).number, expected[i].preset);
            const SimValue& file = record.items.at(2);
            EXPECT_EQ(file.attachmentType, "PrevioPDF");
            EXPECT_EQ(file.narrow, "PDF");
            // Widening character by character is enough here because the expected names are plain
            // ASCII.
            EXPECT_EQ(file.text, std::wstring(expected[i].name.begin(), expected[i].name.end()));
            EXPECT_EQ(file.bytes.substr(0, 5), "%PDF-");
        }
        EXPECT_TRUE(fs::is_empty(fs::path(Repository().GetPDFPath()))) << "the previews are gone after the request";
        fetcher_.CloseAllDocuments(true);
    }
}

// State 1 files are uploaded when present in Temp and listed either way; a name that is not one
// plain component is never joined to Temp; state 2 files are listed with field 3.
TEST_F(PutTest, PendingContentFilesAreUploadedOrListed)
{
    KelDocument document = FetchSeven();
    const fs::path temp(Repository().GetTempPath());
    TestTemporaryHome::WriteFile(temp / "c1.xml", "<c/>");
    // This file lies one level above Temp, exactly where "../x.xml" would lead. If the queued name
    // were joined to Temp, it would be found and uploaded.
    TestTemporaryHome::WriteFile(temp.parent_path() / "x.xml", "<outside/>");
    manager_->QueueContentFile(6, 31, L"c1.xml");
    manager_->QueueContentFile(6, 32, L"missing.xml");
    manager_->QueueContentFile(6, 33, L"../x.xml");
    manager_->QueueContentFileState2(6, 34, L"s2.xml");
    server_.Journal().Clear();
    server_.SetAnswer(kSync, SyncAnswer({{1, 210}}));
    server_.SetAnswer(277, SimAnswer::Data({}));
    server_.SetAnswer(kPut, PutAnswer(9));

    const auto [code, text] = SoapFailure([&] { fetcher_.PutDocument(document, true, false); });
    ASSERT_EQ(code, -1) << text;

    // Three state-1 files are queued but only one upload goes out, between the synchronisation and
    // the put. Neither the missing file nor the rejected name stops the check-in.
    EXPECT_EQ(Codes(), (std::vector<int>{kSync, 277, kPut}));
    const SimValue& uploaded = LastRequest(277).params->items.at(0);
    EXPECT_EQ(uploaded.attachmentType, "AdjuntoContenido");
    EXPECT_EQ(uploaded.bytes, "<c/>");
    const SimValue& listed = LastRequest(kPut).params->items.at(11);
    ASSERT_EQ(listed.items.size(), 4u);
    // The second value tells whether field 3 is set. Only file 34, queued in state 2, expects it.
    const std::vector<std::pair<int, bool>> expected = {{31, false}, {32, false}, {33, false}, {34, true}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(listed.items[i].items.at(0).number, 6);
        EXPECT_EQ(listed.items[i].items.at(1).number, expected[i].first);
        // An Empty field 3 counts as not set, so the kind is tested before the number is read.
        EXPECT_EQ(listed.items[i].items.at(3).kind == SimValue::Kind::Bool && listed.items[i].items[3].number != 0,
                  expected[i].second)
            << i;
    }
    EXPECT_EQ(listed.items[2].items.at(2).text, L"../x.xml") << "listed as queued";
}

// A kind-2 row only drops its EI; a page whose stored id was 0 takes the server's id and keeps no
// old EI; a kind-1 row records its EI as checked out with its text.
TEST_F(PutTest, ReturnedRowsUpdateThePagesAndTheEiRecords)
{
    KelDocument document = FetchSeven();
    // The first row names page id 500 together with kind 2, so an implementation that applied ids
    // before looking at the kind would leave 500 on page 1 instead of 0.
    server_.SetAnswer(kSync, SyncAnswer({{1, 500, 2, 15}, {2, 211, 1, 40, L"forty", 0, true, false, 40}}));
    server_.SetAnswer(kPut, PutAnswer(9));

    const auto [code, text] = SoapFailure([&] { fetcher_.PutDocument(document, true, false); });
    ASSERT_EQ(code, -1) << text;

    bool checkedOut = false;
    // The return value is what matters here: false means the document no longer has a record of EI
    // 15.
    EXPECT_FALSE(document.IsEiLayoutCheckedOut(15, checkedOut)) << "the kind-2 row's EI is gone";
    EXPECT_TRUE(document.IsEiLayoutCheckedOut(12, checkedOut)) << "other EIs stay";
    std::vector<KelPage> pages;
    document.GetPages(pages);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].GetPageId(), 0) << "a kind-2 row does not touch its page";
    EXPECT_EQ(pages[1].GetPageId(), 211);
    EXPECT_EQ(pages[1].GetEiId(), 40);
    // Reset because the earlier calls may have set it; otherwise the check after the next call
    // could pass on a stale value.
    checkedOut = false;
    EXPECT_TRUE(document.IsEiContentCheckedOut(40, checkedOut));
    EXPECT_TRUE(checkedOut);
    EXPECT_EQ(document.GetEiPageId(40), 211);
    EXPECT_EQ(LastRequest(kPut).params->items.at(6).items.size(), 2u) << "both rows travel back";
}


// What a close-off case puts on the fetched document before the check-in.
enum class CloseOffFault { MissingFont, Overset, StaleImage };

struct CloseOffRow
{
    const char* name;
    // Applied in the order listed. The table lists them in the reverse of the order in which they
    // are checked, so the result cannot come from the order of creation.
    std::vector<CloseOffFault> faults;
    bool checksAsked;
    // The code the check-in must throw, or -1 when it has to go through; text is compared only in
    // the first case.
    int code;
    std::string text;
    std::vector<int> codes;
};

// Gives GoogleTest the case's name for its messages. The instantiation has no name generator, so
// the names may contain spaces.
void PrintTo(const CloseOffRow& row, std::ostream* out)
{
    *out << row.name;
}

class CloseOffChecksTest : public PutTest, public ::testing::WithParamInterface<CloseOffRow>
{
};

// Fonts are checked before overset text and overset text before the images; nothing is checked
// unless a returned row asks for it. A failing check unlocks the document.
TEST_P(CloseOffChecksTest, TheFirstFailingCheckStopsTheCheckIn)
{
    const CloseOffRow& row = GetParam();
    KelDocument document = FetchSeven();
    ASSERT_TRUE(document.IsValid());
    hs::DocBuilder builder(document.GetUIDRef());
    const hs::UID spread = builder.GetSpreads().front();
    for (const CloseOffFault fault : row.faults) {
        if (fault == CloseOffFault::MissingFont) {
            builder.AddFont("Gone Sans", true);
        } else if (fault == CloseOffFault::Overset) {
            hs::TextBuilder text(builder);
            // The frame is 40 wide and 20 high, too small for ten words, so part of the story is
            // overset.
            text.AddTextFrame(spread, {10, 10, 50, 30},
                              text.AddStory("one two three four five six seven eight nine ten"));
        } else {
            const fs::path picture = Scratch() / "stale.png";
            std::ofstream(picture, std::ios::binary) << kel_png_answer::PngBytes();
            ASSERT_NE(builder.AddPlacedFile(builder.AddFrame(spread, {100, 100, 200, 200}), hs::IDFile(picture)),
                      hs::kInvalidUID);
            // The picture has to exist while it is placed and is removed afterwards; that leaves a
            // frame whose link points to a file that is gone.
            fs::remove(picture);
        }
    }
    server_.Journal().Clear();
    // Only the first row can ask for the checks; the second never does. One asking row is enough
    // to have the document checked.
    server_.SetAnswer(kSync, SyncAnswer({{1, 210, 0, 0, L"", 0, true, row.checksAsked}, {2, 211}}));
    server_.SetAnswer(kPut, PutAnswer(9));

    ExpectCheckIn(document, row.code, row.text, row.codes);
    fetcher_.CloseAllDocuments(true);
}

const std::vector<CloseOffFault> kAllCloseOffFaults = {CloseOffFault::StaleImage, CloseOffFault::Overset, CloseOffFault::MissingFont};

// Each row takes away the problem reported by the one before: all three give the font error,
// without the font the overset text is reported, and then the image. The last row has all three
// again but does not ask, so the put goes out.
INSTANTIATE_TEST_SUITE_P(
    Precedence, CloseOffChecksTest,
    ::testing::Values(
        CloseOffRow{"fonts first", kAllCloseOffFaults, true, ERR_ERROR_INTERNO, "Missing fonts", {kSync, kUnlock}},
        CloseOffRow{"overset before images", {CloseOffFault::StaleImage, CloseOffFault::Overset}, true, ERR_ERROR_INTERNO,
                    "Overflow texts", {kSync, kUnlock}},
        CloseOffRow{"images", {CloseOffFault::StaleImage}, true, ERR_ERROR_INTERNO, "Missing images", {kSync, kUnlock}},
        CloseOffRow{"nothing checked unless asked", kAllCloseOffFaults, false, -1, "", {kSync, kPut}}));

// Only linked (not embedded) frames with a positive binary id are verified, each id once; the
// server's "no" stops the check-in.
TEST_F(PutTest, TheVerificationSetHoldsTheLinkedBinariesOnly)
{
    for (const bool valid : {true, false}) {
        SCOPED_TRACE(valid);
        KelDocument document = FetchSeven();
        hs::DocBuilder builder(document.GetUIDRef());
        const hs::UID spread = builder.GetSpreads().front();
        const fs::path picture = Scratch() / "pic.png";
        // The file stays on disk, unlike in the stale image case, so the check for missing images
        // passes and the verification request is reached.
        std::ofstream(picture, std::ios::binary) << kel_png_answer::PngBytes();
        struct Frame {
            int binaryId;
            bool embedded;
        };
        double left = 10;
        // Six frames give the set {41, 43}: the second 41 is a duplicate, 42 is embedded, and 0
        // and -3 are not positive.
        for (const Frame frame : {Frame{41, false}, Frame{41, false}, Frame{42, true}, Frame{0, false},
                                  Frame{-3, false}, Frame{43, false}}) {
            const hs::UID uid = builder.AddFrame(spread, {left, 10, left + 40, 50});
            left += 50;
            ASSERT_NE(builder.AddPlacedFile(uid, hs::IDFile(picture), frame.embedded), hs::kInvalidUID);
            // The id is set after placing, so the value under test is the last one written to the
            // frame.
            KelPageItem(hs::UIDRef(builder.GetDataBase(), uid)).SetBinaryId(frame.binaryId);
        }
        server_.Journal().Clear();
        server_.SetAnswer(kSync, SyncAnswer({{1, 210, 0, 0, L"", 0, true, true}, {2, 211}}));
        server_.SetAnswer(kVerifyBinaries, SimAnswer::Data({SimValue::Bool(valid)}));
        server_.SetAnswer(kPut, PutAnswer(9));

        const auto [code, text] = SoapFailure([&] { fetcher_.PutDocument(document, true, false); });

        // Compared as a list, so the ids must also arrive in this order and without a repeat.
        EXPECT_EQ(IntList(LastRequest(kVerifyBinaries), 0), (std::vector<int>{41, 43}));
        if (valid) {
            EXPECT_EQ(code, -1) << text;
            EXPECT_EQ(Codes(), (std::vector<int>{kSync, kVerifyBinaries, kPut}));
        } else {
            EXPECT_EQ(code, ERR_ERROR_INTERNO);
            EXPECT_EQ(text, "Binaries not in clossing stage");
            EXPECT_EQ(Codes(), (std::vector<int>{kSync, kVerifyBinaries, kUnlock}));
        }
        fetcher_.CloseAllDocuments(true);
    }
}

// A page whose stored id changes drops the EI it carried; a page stored with id 0 had none to drop.
TEST_F(PutTest, APageWhoseIdChangesDropsItsOldEi)
{
    KelDocument document = FetchSeven();
    std::vector<KelPage> pages;
    document.GetPages(pages);
    ASSERT_EQ(pages.size(), 2u);
    // Page 1 is stored with id 0 and EI 15, page 2 with id 300 and EI 12. The rows then assign 210
    // and 211, so both ids change but only the second page had a real one before.
    const std::vector<std::pair<int, int>> stored = {{0, 15}, {300, 12}};
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // Writes straight into the data stored with the page, to give it a past that the fetch
        // alone does not produce.
        VyZiPageData data(pages[i]);
        data.SetPageId(stored[i].first);
        data.SetEiId(stored[i].second);
    }
    server_.SetAnswer(kSync, SyncAnswer({{1, 210}, {2, 211}}));
    server_.SetAnswer(kPut, PutAnswer(9));

    const auto [code, text] = SoapFailure([&] { fetcher_.PutDocument(document, true, false); });
    ASSERT_EQ(code, -1) << text;

    bool checkedOut = false;
    EXPECT_TRUE(document.IsEiLayoutCheckedOut(15, checkedOut)) << "stored id 0: its EI stays";
    EXPECT_FALSE(document.IsEiLayoutCheckedOut(12, checkedOut)) << "id 300 -> 211: its EI is dropped";
    // The pages are read again so that the checks see what the document holds after the check-in
    // and not the list taken before it.
    pages.clear();
    document.GetPages(pages);
    EXPECT_EQ(pages.at(0).GetPageId(), 210);
    EXPECT_EQ(pages.at(1).GetPageId(), 211);
    // The EI record of page 1 survives in the document, but the page itself no longer refers to
    // it, since its row brought no EI.
    EXPECT_EQ(pages.at(0).GetEiId(), 0);
    EXPECT_EQ(pages.at(1).GetEiId(), 0);
}

// The synchronisation names the EI whose editor file travels with the document; none, no file.
TEST_F(PutTest, TheEditorFileOfTheNamedEiTravelsAsEIEditorDoc)
{
    for (const int editorEi : {0, 12}) {
        SCOPED_TRACE(editorEi);
        KelDocument document = FetchSeven();
        server_.Journal().Clear();
        server_.SetAnswer(kSync, SyncAnswer({{1, 210}, {2, 211}}, editorEi));
        server_.SetAnswer(kPut, PutAnswer(9));

        // The last argument asks for the editor file. It is true in both rounds, so in the round
        // with EI 0 it is the server's answer alone that keeps the file out.
        const auto [code, text] = SoapFailure([&] { fetcher_.PutDocument(document, true, true); });
        ASSERT_EQ(code, -1) << text;

        const SimValue& slot = LastRequest(kPut).params->items.at(10);
        // The attachment may be the slot itself or an item in it, so both places are searched and
        // the count shows there is exactly one. The pointers refer into the recorded request and
        // are used before the journal is cleared.
        std::vector<const SimValue*> files;
        for (const SimValue& item : slot.items)
            if (!item.attachmentType.empty())
                files.push_back(&item);
        if (!slot.attachmentType.empty())
            files.push_back(&slot);
        if (editorEi == 0) {
            EXPECT_TRUE(files.empty());
        } else {
            ASSERT_EQ(files.size(), 1u);
            EXPECT_EQ(files[0]->attachmentType, "EIEditorDoc");
            // 1f 8b are the two bytes that open every gzip stream.
            EXPECT_EQ(files[0]->bytes.substr(0, 2), "\x1f\x8b") << "a gzip archive";
        }
        fetcher_.CloseAllDocuments(true);
    }
}


// A preset that cannot be installed stops the check-in with the installer's text; no preview is made.
TEST_F(PutTest, APresetThatCannotBeInstalledStopsTheCheckIn)
{
    KelDocument document = FetchSeven();
    server_.Journal().Clear();
    // The server's code 17 does not reach the caller as a code: the check-in reports ERR_INDESIGN
    // and keeps the 17 in the text.
    server_.SetAnswer(kGetPresets, SimAnswer::Error(17, L"no preset"));
    server_.SetAnswer(kSync, SyncAnswer({{1, 210, 0, 0, L"", 7, false}}));
    server_.SetAnswer(kPut, PutAnswer(9));

    const auto [code, text] = SoapFailure([&] { fetcher_.PutDocument(document, true, false); });

    EXPECT_EQ(code, ERR_INDESIGN);
    EXPECT_EQ(text, "Error 17: no preset");
    // The installation comes after the synchronisation, so the document is already held on the
    // server and has to be unlocked.
    EXPECT_EQ(Codes(), (std::vector<int>{kSync, kGetPresets, kUnlock}));
    EXPECT_TRUE(fs::is_empty(fs::path(Repository().GetPDFPath())));
    fetcher_.CloseAllDocuments(true);
}

// A newer server version named by the synchronisation is downloaded by its record and merged before
// the put; a version that cannot be merged stops the check-in and unlocks the document.
TEST_F(PutTest, ANewerServerVersionIsMergedBeforeThePut)
{
    struct Row {
        const char* name;
        bool downloads;
        int code;
        std::string text;
        std::vector<int> codes;
    };
    const std::vector<Row> rows = {
        {"merged", true, -1, "", {kSync, kDownloadDoc, kPut}},
        {"download refused", false, ERR_ERROR_INTERNO, "Error merging document Id: 7", {kSync, kDownloadDoc, kUnlock}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KelDocument document = FetchSeven();
        // Makes sure the round starts from version 1, since the final check reads 1 as "not
        // merged".
        ASSERT_EQ(document.GetVersion(), 1);
        server_.Journal().Clear();
        // Version 6 is higher than the fetched 1. The file name and the type 1 in this record are
        // what the download request must repeat.
        server_.SetAnswer(kSync, SyncAnswer({{1, 210}, {2, 211}}, 0, NewerDocument(6, L"seven(6).hsd", 1)));
        // The newer version has the same content as the fetched one, so the merge has no conflict
        // to settle and the case tests only the course of the check-in.
        server_.SetAnswer(kDownloadDoc, row.downloads ? SimAnswer::Data({DocumentFile("seven(6).hsd", L"seven(6).hsd", bytes_)})
                                                      : SimAnswer::Error(14, L"gone"));
        // A put answer without a document record leaves the version the merge gave.
        server_.SetAnswer(kPut, SimAnswer::Data({}));

        ExpectCheckIn(document, row.code, row.text, row.codes);
        const SimRequest& download = LastRequest(kDownloadDoc);
        EXPECT_EQ(download.StringParam(0), L"seven(6).hsd");
        EXPECT_EQ(download.IntParam(1), 1) << "the record's type";
        // After a merge the document carries the newer version 6; a refused download must leave it
        // at 1.
        EXPECT_EQ(document.GetVersion(), row.downloads ? 6 : 1);
        fetcher_.CloseAllDocuments(true);
    }
}

// A row asking for its page's files imports them (binaries of linked frames) before the put; an
// image that cannot be brought in stops the check-in as a missing image.
TEST_F(PutTest, ARowAskingForItsPagesFilesImportsThem)
{
    struct Row {
        const char* name;
        bool asked;
        bool answersFile;
        int code;
        std::string text;
        std::vector<int> codes;
    };
    // The middle row is the complete path: the picture is downloaded between the synchronisation
    // and the put. In the last row the answer holds no file, and the import error comes out as the
    // same "Missing images" that the close-off check uses.
    const std::vector<Row> rows = {
        {"not asked", false, true, -1, "", {kSync, kPut}},
        {"imported", true, true, -1, "", {kSync, kDownloadBinary, kPut}},
        {"image missing", true, false, ERR_ERROR_INTERNO, "Missing images", {kSync, kDownloadBinary, kUnlock}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KelDocument document = FetchSeven();
        hs::DocBuilder builder(document.GetUIDRef());
        const fs::path picture = Scratch() / "linked.png";
        std::ofstream(picture, std::ios::binary) << kel_png_answer::PngBytes();
        const hs::UID frame = builder.AddFrame(builder.GetSpreads().front(), {100, 100, 200, 200});
        ASSERT_NE(builder.AddPlacedFile(frame, hs::IDFile(picture)), hs::kInvalidUID);
        // A positive binary id on a linked frame is what makes it a candidate for the import, and
        // 5 must come back as the download's parameter.
        KelPageItem(hs::UIDRef(builder.GetDataBase(), frame)).SetBinaryId(5);
        server_.Journal().Clear();
        SyncRow first{1, 210};
        // Set by name because importFiles is the last member and filling it by position would mean
        // spelling out the others. Only page 1 asks; the second row keeps the default.
        first.importFiles = row.asked;
        server_.SetAnswer(kSync, SyncAnswer({first, {2, 211}}));
        server_.SetAnswer(kDownloadBinary,
                          row.answersFile ? kel_png_answer::PngFileAnswer("pic.png") : SimAnswer::Data({}));
        server_.SetAnswer(kPut, PutAnswer(9));

        ExpectCheckIn(document, row.code, row.text, row.codes);
        if (row.asked) {
            EXPECT_EQ(LastRequest(kDownloadBinary).IntParam(0), 5);
        }
        fetcher_.CloseAllDocuments(true);
    }
}

// A checked-out EI's record carries, per page, the box of its frames there in hundredths of a
// percent of the page and their highest stacking position; EIs of types 1 and 2 carry none.
TEST_F(PutTest, EiRecordsCarryTheirFramesLayoutPerPage)
{
    KelDocument document = FetchSeven();
    // EI 20 is recorded as checked out and given type 2, so it travels in the put next to EI 12
    // and can show that its type gets no layout rows.
    document.SetEiInfo(20, 0, 0, false, true);
    document.SetEiType(20, 2);
    hs::DocBuilder builder(document.GetUIDRef());
    const std::vector<hs::UID> spreads = builder.GetSpreads();
    ASSERT_EQ(spreads.size(), 2u);
    struct Placed {
        hs::UID spread;
        hs::PMRect bounds;
        int eiId;
        int eiType;
    };
    std::vector<KelPageItem> frames;
    // On a page of 612 by 792 the first frame spans 25 to 75 percent both ways and the second 0 to
    // 10, so their common box runs from 0 to 75. The frame on the second page covers 50 to 100
    // percent.
    for (const Placed& placed : {Placed{spreads[0], {153, 198, 459, 594}, 12, 3}, Placed{spreads[0], {0, 0, 61.2, 79.2}, 12, 3},
                                 Placed{spreads[1], {306, 396, 612, 792}, 12, 3}, Placed{spreads[0], {10, 10, 20, 20}, 20, 2}}) {
        KelPageItem frame(hs::UIDRef(builder.GetDataBase(), builder.AddFrame(placed.spread, placed.bounds)));
        frame.SetEiId(placed.eiId);
        frame.SetEiType(placed.eiType);
        frames.push_back(frame);
    }
    // Reads the positions from the document instead of assuming numbers. EXPECT is used because
    // the lambda returns a value.
    const auto stacking = [](const KelPageItem& frame) {
        int position = 0;
        EXPECT_TRUE(frame.GetStackingPosition(position));
        return position;
    };
    // Page ids 210 and 211 come from this answer, so the layout rows can name them only if the EI
    // records are built after the rows have been applied.
    server_.SetAnswer(kSync, SyncAnswer({{1, 210}, {2, 211}}));
    server_.SetAnswer(kPut, PutAnswer(9));

    const auto [code, text] = SoapFailure([&] { fetcher_.PutDocument(document, true, false); });
    ASSERT_EQ(code, -1) << text;

    // Indexed by EI id, so the checks do not depend on the order of the records. The values point
    // into the recorded put request, which stays untouched until the end of the test.
    std::map<int, const SimValue*> records;
    for (const SimValue& record : LastRequest(kPut).params->items.at(1).items)
        records[static_cast<int>(record.items.at(0).number)] = &record;
    ASSERT_EQ(records.size(), 2u) << "EIs 12 and 20 are checked out, 15 is not";
    const SimValue& twelve = *records.at(12);
    EXPECT_EQ(twelve.items.at(4).number, 210) << "the first page showing it";
    // Rows by page: the order by stacking position is the layouts' own rule.
    std::map<int, std::vector<int>> layouts;
    for (const SimValue& row : twelve.items.at(21).items) {
        std::vector<int> fields;
        // Fields 1 to 7 are EI id, page id, left, top, width, height and stacking position. They
        // land in the vector from index 0, so fields[1] below is the page id.
        for (int field = 1; field <= 7; ++field)
            fields.push_back(static_cast<int>(row.items.at(field).number));
        layouts[fields[1]] = fields;
    }
    // The box is given as position and size: 50 to 100 percent becomes 5000 for the left edge and
    // 5000 for the width, not 10000 for the right edge. For page 210 the higher position of the
    // two frames counts.
    const std::map<int, std::vector<int>> expected = {
        {210, {12, 210, 0, 0, 7500, 7500, std::max(stacking(frames[0]), stacking(frames[1]))}},
        {211, {12, 211, 5000, 5000, 5000, 5000, stacking(frames[2])}}};
    EXPECT_EQ(layouts, expected);
    // The map would hide a second row for the same page, so the number of rows is checked
    // separately.
    EXPECT_EQ(twelve.items[21].items.size(), 2u);
    EXPECT_TRUE(records.at(20)->items.at(21).items.empty()) << "type 2: no layouts";
}

}  // namespace
}  // namespace doc_from_server_test
