// Fetching documents from the simulated server's document store and putting them back: the store
// keeps every version as a file that opens again with its pages.

#include "DocFromServerTestSupport.h"

#include "common/SCErrorTypes.h"
#include "commonZi/ContentManager/ZelDocFromServer.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "host/testing/TextBuilder.h"
#include "host/text/ITextModel.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCGetPreferences.h"
#include "testing/docstore/SimDocStore.h"

#include <gtest/gtest.h>

namespace doc_from_server_test {
namespace {

// Command codes on the simulated server. Sync and unlock calls are counted in its journal by code,
// and the put code is the one a refusal is set for, so a wrong number here would count or script
// another command.
constexpr int kStoreSync = 53;
constexpr int kStorePut = 180;
constexpr int kStoreUnlock = 74;

// Common form for a page of an open document and a page in the store's record, so that both can be
// compared with the same expected list.
struct StorePageSeen {
    int pageId;
    int number;
    int side;

    bool operator==(const StorePageSeen&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StorePageSeen. Without it a failed comparison would print raw bytes.
void PrintTo(const StorePageSeen& page, std::ostream* out)
{
    *out << "{id " << page.pageId << ", number " << page.number << ", side " << page.side << "}";
}

// Reads the pages from the open document itself. The order of GetPages is kept, and the vector
// comparisons in the tests depend on it.
std::vector<StorePageSeen> StorePagesOf(const KelDocument& document)
{
    std::vector<KelPage> pages;
    document.GetPages(pages);
    std::vector<StorePageSeen> seen;
    for (const KelPage& page : pages)
        seen.push_back({page.GetPageId(), page.GetPageNumber(), page.GetPageSide()});
    return seen;
}

// Reads the store's own record, so a test can check what the store holds without opening a version
// file.
std::vector<StorePageSeen> StorePagesOf(const SimStoredDocument& document)
{
    std::vector<StorePageSeen> seen;
    for (const SimStoredDocument::Page& page : document.pages)
        seen.push_back({page.pageId, page.number, page.side});
    return seen;
}

// Document 7 "seven.hsd" in the store: three facing pages (right, left, right) with ids 501 to 503
// and EI 31 on page 502.
class DocStoreTest : public DocFromServerTest
{
protected:
    // The base fixture is set up first, and the store is attached last, when its document and
    // virtual path file are already in it. If AddDocument fails, the fatal assertion leaves before
    // the store is attached and GoogleTest skips the test body.
    void SetUp() override
    {
        DocFromServerTest::SetUp();
        // The last value gives the first spread one page. AddSpread(2) adds two more, which makes
        // the three pages that the ids below are matched to.
        hs::DocBuilder builder({612, 792, true, 1});
        builder.AddSpread(2);
        SimStoredDocument header;
        header.documentId = 7;
        header.fileName = L"seven.hsd";
        // Just the ids are given here. The tests expect the stored pages to have numbers 1 to 3
        // and sides 2, 3, 2 as well.
        header.pages = {{501}, {502}, {503}};
        // EI number, extra EI id, EI type and page id: the first test reads back 131 and 3 for EI
        // 31.
        header.eis = {{31, 131, 3, 502}};
        ASSERT_TRUE(store_.AddDocument(builder, header));
        store_.AddVirtualPathFile(55, L"ad.png", "png");
        store_.Attach(server_);
    }

    // The store belongs to this class and is destroyed before the base part of the fixture, so the
    // server has to let go of it first.
    void TearDown() override
    {
        server_.SetStore(nullptr);
        DocFromServerTest::TearDown();
    }

    // Fetches through any page id of document 7 and looks the result up by document id. A failure
    // is recorded without stopping the test and gives an invalid KelDocument, which is why callers
    // assert IsValid before going on.
    KelDocument FetchByPage(int pageId)
    {
        fetcher_.AddPageId(pageId);
        // A fetch with a flag set checks the documents out; one without is a read-only copy.
        const auto [code, text] = SoapFailure([&] { fetcher_.GetDocuments(true, true, false, false); });
        // SoapFailure gives -1 when the call raised no fault.
        EXPECT_EQ(code, -1) << text;
        const auto found = fetcher_.GetOpenDocuments().find(7);
        return found != fetcher_.GetOpenDocuments().end() ? found->second : KelDocument();
    }

    bool CheckedOut() const { return store_.Document(7).value().checkedOut; }

    // The path comes from the base fixture, which is already constructed at this point. The
    // fetcher is declared after the store and so is destroyed before it.
    SimDocStore store_{home_.Path() / "store"};
    ZelDocFromServer fetcher_;
};

// Side 2 is a right-hand page and side 3 a left-hand one, so three facing pages read 2, 3, 2.
const std::vector<StorePageSeen> kStoredPages = {{501, 1, 2}, {502, 2, 3}, {503, 3, 2}};

TEST_F(DocStoreTest, AFetchedDocumentComesWithItsPagesAndEisAndIsMarkedCheckedOut)
{
    // Set before the fetch, because the store notes the transaction with the checkout; it is read
    // back below as 41.
    fetcher_.SetTransactionId(41);
    KelDocument document = FetchByPage(502);
    ASSERT_TRUE(document.IsValid());

    EXPECT_EQ(document.GetDocumentId(), 7);
    EXPECT_EQ(document.GetVersion(), 1);
    EXPECT_EQ(StorePagesOf(document), kStoredPages);
    // Starts as false so that the check below proves the call set it.
    bool layout = false;
    EXPECT_TRUE(document.IsEiLayoutCheckedOut(31, layout));
    EXPECT_TRUE(layout);
    EXPECT_EQ(document.GetExtraEiId(31), 131);
    EXPECT_EQ(document.GetEiType(31), 3);
    EXPECT_EQ(LastRequest(kGetDocuments).attachments.size(), 0u) << "the request carries nothing";
    const SimStoredDocument stored = store_.Document(7).value();
    EXPECT_TRUE(stored.checkedOut);
    EXPECT_EQ(stored.fetchTransaction, 41);

    std::wstring advert;
    ASSERT_TRUE(document.DownloadVirtualPathFile(55, L"ad.png", advert, false));
    EXPECT_EQ(fs::path(advert), PagesFolder(502) / "ad.png");
    // The three bytes are the content "png" given to the store in SetUp.
    EXPECT_EQ(fs::file_size(advert), 3u);
    EXPECT_FALSE(document.DownloadVirtualPathFile(56, L"none.png", advert, false)) << "an unknown virtual path";

    // Undoing sends one undo command, releases the checkout in the store and closes the local
    // copy, so version 1 is no longer found among the open documents.
    fetcher_.UndoAllDocuments();
    EXPECT_EQ(server_.Journal().CountForCode(kUndo), 1);
    EXPECT_FALSE(CheckedOut());
    EXPECT_FALSE(KelDocument::FindOpenDocument(7, 1).IsValid());
}

TEST_F(DocStoreTest, APutDocumentBecomesTheNextVersionAndOpensAgainWithItsPages)
{
    KelDocument document = FetchByPage(501);
    ASSERT_TRUE(document.IsValid());
    {
        // The builder edits the fetched document in place, and the block ends its life before the
        // document is put.
        hs::DocBuilder builder(document.GetUIDRef());
        builder.AddSpread(1);
        hs::TextBuilder texts(builder);
        const hs::UID frame = texts.AddTextFrame(builder.GetSpreads().front(), {10, 10, 200, 100},
                                                 texts.AddStory("Texto guardado"));
        // The box id marks the frame, so that it can be found again in the reopened version,
        // whatever its position in the item list.
        KelPageItem(hs::UIDRef(builder.GetDataBase(), frame)).SetBoxId(77);
    }

    // The first flag keeps the document checked out after the put; the tests that pass false
    // expect it to be released.
    const auto [code, text] = SoapFailure([&] { fetcher_.PutDocument(document, true, false); });
    ASSERT_EQ(code, -1) << text;

    EXPECT_EQ(document.GetVersion(), 2) << "the version the store answered";
    const SimStoredDocument stored = store_.Document(7).value();
    EXPECT_EQ(stored.version, 2);
    ASSERT_EQ(stored.files.size(), 2u);
    // The id is chosen during the put, so the expected list is built around it. The page follows
    // right-hand page 3, which makes it number 4 on side 3.
    const int added = stored.pages.at(3).pageId;
    EXPECT_NE(added, 0) << "the new page got an id from the synchronisation";
    const std::vector<StorePageSeen> expected = {{501, 1, 2}, {502, 2, 3}, {503, 3, 2}, {added, 4, 3}};
    EXPECT_EQ(StorePagesOf(stored), expected);
    ASSERT_EQ(stored.puts.size(), 1u);
    const SimStoredDocument::Put& put = stored.puts[0];
    EXPECT_TRUE(put.keep);
    ASSERT_EQ(put.syncPages.size(), 4u);
    // The first item of a page record is the page id, and that of an EI record the EI number.
    EXPECT_EQ(put.syncPages[3].items.at(0).number, added);
    ASSERT_EQ(put.eiRecords.size(), 1u);
    EXPECT_EQ(put.eiRecords[0].items.at(0).number, 31);
    EXPECT_TRUE(std::any_of(put.attachments.begin(), put.attachments.end(),
                            [](const SimAttachment& attachment) { return attachment.type == "DocumentoInDesign"; }));
    EXPECT_TRUE(stored.checkedOut) << "a kept document stays checked out";
    EXPECT_EQ(StorePagesOf(document), expected) << "the fetched document took the new page's id";
    fetcher_.CloseAllDocuments(true);

    const fs::path path = Scratch() / "version-2.hsd";
    fs::create_directories(Scratch());
    ASSERT_TRUE(store_.WriteVersion(7, 2, path));
    // Two versions exist, so asking for a third has to fail.
    EXPECT_FALSE(store_.WriteVersion(7, 3, Scratch() / "none.hsd"));
    KelDocument reopened;
    ASSERT_TRUE(reopened.Open(path.wstring(), false));
    EXPECT_EQ(reopened.GetDocumentId(), 7);
    EXPECT_EQ(StorePagesOf(reopened), expected);
    std::vector<KelPageItem> items;
    reopened.GetPageItems(items, true, false, false, false);
    const auto framed = std::find_if(items.begin(), items.end(), [](const KelPageItem& item) { return item.GetBoxId() == 77; });
    ASSERT_NE(framed, items.end()) << "the frame and its record are in the stored version";
    hs::DocBuilder builder(reopened.GetUIDRef());
    const hs::TextBuilder texts(builder);
    const hs::InterfacePtr<hs::ITextModel> model = texts.Model(texts.StoryOf(framed->GetUIDRef().GetUID()));
    ASSERT_TRUE(model);
    // The total length counts one character beyond the inserted text, so the read stops one short
    // of it.
    EXPECT_EQ(model->GetText(0, model->TotalLength() - 1).GetUTF8String(), "Texto guardado");
    reopened.Close();
}

// Answers and faults set for a code win over the store; a refused check-in unlocks the document and
// leaves its version as it was.
TEST_F(DocStoreTest, ScriptedAnswersWinOverTheStore)
{
    server_.SetAnswer(kGetDocuments, SimAnswer::Error(12, L"Refused"));
    fetcher_.AddDocumentId(7);
    EXPECT_EQ(SoapFailure([&] { fetcher_.GetDocuments(false, false, false, false); }),
              (std::pair<int, std::string>{12, "Refused"}));
    EXPECT_FALSE(CheckedOut());

    // Removing the script lets the store answer fetches again.
    server_.SetScript(kGetDocuments, nullptr);
    KelDocument document = FetchByPage(503);
    ASSERT_TRUE(document.IsValid());
    ASSERT_TRUE(CheckedOut());
    // Just the put is scripted. The sync before it and the unlock after it still reach the store,
    // which is what the two journal counts show.
    server_.SetAnswer(kStorePut, SimAnswer::Error(14, L"Locked"));
    EXPECT_EQ(SoapFailure([&] { fetcher_.PutDocument(document, false, false); }).first, 14);
    EXPECT_EQ(server_.Journal().CountForCode(kStoreSync), 1) << "the store synchronised the pages";
    EXPECT_EQ(server_.Journal().CountForCode(kStoreUnlock), 1);
    const SimStoredDocument stored = store_.Document(7).value();
    EXPECT_FALSE(stored.checkedOut);
    EXPECT_EQ(stored.version, 1);
    EXPECT_TRUE(stored.puts.empty());
    EXPECT_EQ(StorePagesOf(stored), kStoredPages) << "pages change only with a check-in";
    fetcher_.CloseAllDocuments(true);
}

// A document made locally is registered as a new document of the store, which its first check-in
// gives its first version.
TEST_F(DocStoreTest, ARegisteredDocumentGetsItsFirstVersionFromItsCheckIn)
{
    fs::create_directories(Scratch());
    {
        hs::DocBuilder builder({612, 792, true, 1});
        // One page from the builder and one from this spread give the two pages, sides 2 and 3,
        // checked below.
        builder.AddSpread(1);
        ASSERT_TRUE(builder.WriteFile(hs::IDFile(Scratch() / "local.hsd")));
        // Closed here so that the document is opened afresh from the written file.
        ZiDocument(builder.GetDocument()).Close();
    }
    KelDocument document;
    ASSERT_TRUE(document.Open((Scratch() / "local.hsd").wstring(), true));
    // Registration gives the document its id and page ids and leaves it checked out at version 0,
    // with its file now in the pages folder of the new id.
    fetcher_.ImportDocument(document, 0, 0);
    const int id = document.GetDocumentId();
    EXPECT_EQ(id, 8) << "after the stored document 7";
    std::optional<SimStoredDocument> registered = store_.Document(id);
    // Fatal, because the optional is dereferenced from here on.
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->fileName, L"local.hsd");
    EXPECT_EQ(registered->version, 0);
    EXPECT_TRUE(registered->checkedOut);
    const std::vector<StorePageSeen> pages = StorePagesOf(*registered);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(StorePagesOf(document), pages) << "the document took the registered page ids";
    EXPECT_EQ((std::vector<int>{pages[0].side, pages[1].side}), (std::vector<int>{2, 3}));
    std::wstring path;
    ASSERT_TRUE(document.GetFilePath(path));
    EXPECT_EQ(fs::path(path), PagesFolder(id) / "local.hsd");

    const auto [code, text] = SoapFailure([&] { fetcher_.PutDocument(document, false, false); });
    ASSERT_EQ(code, -1) << text;
    const SimStoredDocument stored = store_.Document(id).value();
    EXPECT_EQ(stored.version, 1);
    EXPECT_FALSE(stored.checkedOut);
    EXPECT_EQ(StorePagesOf(stored), pages);

    ASSERT_TRUE(store_.WriteVersion(id, 1, Scratch() / "version-1.hsd"));
    KelDocument reopened;
    ASSERT_TRUE(reopened.Open((Scratch() / "version-1.hsd").wstring(), false));
    EXPECT_EQ(reopened.GetDocumentId(), id);
    EXPECT_EQ(StorePagesOf(reopened), pages);
    reopened.Close();
}

TEST_F(DocStoreTest, PreferencesAreTheDefaultsUntilAValueIsSet)
{
    // Each read uses a new command and a new call, so no value can be left over from an earlier
    // answer.
    const auto read = [] {
        SCGetPreferences preferences;
        ZelServerCall call;
        EXPECT_TRUE(call.Execute(preferences, nullptr, false));
        return std::pair{preferences.GetResultInt(5), preferences.GetResultString(24)};
    };
    EXPECT_EQ(read(), (std::pair<int, std::wstring>{105, L"texto 24"}));
    store_.SetPreference(5, SimValue::Int(3));
    // Setting preference 5 replaces 105 with 3 and leaves preference 24 at its default.
    EXPECT_EQ(read(), (std::pair<int, std::wstring>{3, L"texto 24"}));
    // Here 55 is the command code of the preferences request, unrelated to virtual path 55 in
    // SetUp.
    server_.SetAnswer(55, SimAnswer::Error(12, L"No"));
    SCGetPreferences refused;
    EXPECT_FALSE(ZelServerCall().Execute(refused, nullptr, false)) << "a scripted answer wins";
}

TEST_F(DocStoreTest, AnUnknownDocumentIsRefused)
{
    // The store holds just document 7, so 8 is unknown, and the refused fetch must leave document
    // 7 unlocked.
    fetcher_.AddDocumentId(8);
    EXPECT_EQ(SoapFailure([&] { fetcher_.GetDocuments(false, false, false, false); }),
              (std::pair<int, std::string>{1, "Document not found"}));
    EXPECT_FALSE(CheckedOut());
}

}  // namespace
}  // namespace doc_from_server_test
