// Finding documents among the open ones, the document's style names, and the check for EIs that
// the server deleted (against the simulated content server), with the clean-up of their frames
// and entries.

#include "commonZi/KelDocument.h"

#include "FakeModelUtils.h"
#include "KelTestBlobs.h"
#include "common/ScopedTempFolder.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/VyZiPageData.h"
#include "host/base/IDFile.h"
#include "host/documents/IDocument.h"
#include "host/objects/InterfacePtr.h"
#include "host/styles/IStyleGroupManager.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "session/ServerCallTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kel_document_lookups_test
{

namespace fs = std::filesystem;

// The command type under which the tests register the server's answer and by which SentRows picks
// requests out of the journal.
constexpr int kCheckDeletedObjects = 143;

// Three open documents with one server id: a writable one of type 1, its read-only copy, and one of
// type 2; a fourth of type 1, opened from a file, with another id.
class KelDocumentLookupsTest : public ::testing::Test
{
protected:
    KelDocumentLookupsTest()
    {
        InstallTestBlobs();
        InstallWorkspaceFake<FakeModelUtils>();
        for (int i = 0; i < 3; ++i) {
            // Each builder is held by pointer, so it keeps its address while the vector grows.
            builders_.push_back(std::make_unique<hs::DocBuilder>());
            documents_.emplace_back(builders_.back()->GetDocument());
            documents_.back().SetDocumentId(5);
            documents_.back().SetDocType(i < 2 ? 1 : 2);
            // The second number is the extra id: a lookup of EI 12 answers 40 where this entry is
            // found, and the EI id itself where it is not.
            documents_.back().SetEiInfo(12, 40, 0, true, false);
            // All three pages share id 77, so a page lookup can tell them apart only by document
            // type and write state.
            KelPage(hs::UIDRef(builders_.back()->GetDataBase(), builders_.back()->GetPages().front())).SetPageId(77);
        }
        documents_[1].SetReadOnly(true);

        // The fourth document has to come from disk to have a path to be found by. It is written,
        // closed and then opened again, so the file is open once, through the filed wrapper.
        hs::DocBuilder written;
        const hs::IDFile file(folder_.Path() / "filed.hsd");
        EXPECT_TRUE(written.WriteFile(file));
        ZiDocument(written.GetDocument()).Close();
        KelDocument filed;
        EXPECT_TRUE(filed.Open(file.GetFullPath(), true));
        filed.SetDocumentId(6);
        filed.SetDocType(1);
        documents_.push_back(filed);
        // A second name for the same file: a lookup that merely compared path strings would miss
        // it.
        fs::create_symlink(folder_.Path() / "filed.hsd", folder_.Path() / "link.hsd");
    }

    // The index of the document among the fixture's; -1 for an empty wrapper, -2 for another.
    int IndexOf(const KelDocument& found) const
    {
        if (!found.IsValid())
            return -1;
        // Documents are compared by UIDRef, so a different wrapper around the same document still
        // matches.
        for (std::size_t i = 0; i < documents_.size(); ++i)
            if (documents_[i].GetUIDRef() == found.GetUIDRef())
                return static_cast<int>(i);
        return -2;
    }

    hs::TestHost host_;
    ScopedTempFolder folder_;
    std::vector<std::unique_ptr<hs::DocBuilder>> builders_;
    std::vector<KelDocument> documents_;
};

struct LookupRow {
    const char* name;
    // The rows are created when the tests are registered, before a fixture and its folder exist,
    // so the folder is handed in when the row runs.
    std::function<KelDocument(const fs::path& folder)> find;
    // The value IndexOf gives: 0 to 3 for a fixture document, -1 when nothing is found.
    int found;
};

// GoogleTest calls this to show the parameter in messages; without it the row would be printed as
// raw bytes.
void PrintTo(const LookupRow& row, std::ostream* out)
{
    *out << row.name;
}

class KelDocumentLookupTableTest : public KelDocumentLookupsTest, public ::testing::WithParamInterface<LookupRow>
{
};

TEST_P(KelDocumentLookupTableTest, FindsTheFirstMatchingOpenDocument)
{
    EXPECT_EQ(IndexOf(GetParam().find(folder_.Path())), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(
    Lookups, KelDocumentLookupTableTest,
    ::testing::Values(
        LookupRow{"WritableSkipsTheReadOnlyCopy", [](const fs::path&) { return KelDocument::FindOpenDocument(5, 1); }, 0},
        LookupRow{"WritableOfTheOtherType", [](const fs::path&) { return KelDocument::FindOpenDocument(5, 2); }, 2},
        LookupRow{"WritableUnknownId", [](const fs::path&) { return KelDocument::FindOpenDocument(9, 1); }, -1},
        LookupRow{"ReadOnlyCopy", [](const fs::path&) { return KelDocument::FindOpenReadOnlyDocument(5, 1); }, 1},
        LookupRow{"NoReadOnlyCopyOfTheType",
                  [](const fs::path&) { return KelDocument::FindOpenReadOnlyDocument(5, 2); }, -1},
        LookupRow{"WithEi", [](const fs::path&) { return KelDocument::FindOpenDocumentWithEi(12, 2); }, 2},
        LookupRow{"WithoutEi", [](const fs::path&) { return KelDocument::FindOpenDocumentWithEi(13, 1); }, -1},
        LookupRow{"ByPathThroughASymlink",
                  [](const fs::path& folder) { return KelDocument::FindOpenDocumentByPath((folder / "link.hsd").wstring()); },
                  3},
        LookupRow{"ByAPathThatCannotBeExamined",
                  [](const fs::path& folder) {
                      // The parent folder does not exist, so the path cannot be resolved; the
                      // lookup has to answer an empty wrapper and not throw.
                      return KelDocument::FindOpenDocumentByPath((folder / "missing" / "filed.hsd").wstring());
                  },
                  -1},
        LookupRow{"PageIdAmongWritableDocuments",
                  [](const fs::path&) {
                      KelPage page;
                      KelDocument document;
                      KelDocument::FindOpenPageById(page, 77, 2, document);
                      // The page tells whether there was a match. Without one, an empty wrapper is
                      // returned so that IndexOf gives -1.
                      return page.IsValid() ? document : KelDocument();
                  },
                  2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KelDocumentLookupsTest, DocumentsOfATypeExtraIdsAndUnknownPages)
{
    // The list starts with one empty wrapper, so a size of 4 (1 + 3) proves that the call appends
    // and does not clear.
    std::vector<KelDocument> ofType = {KelDocument()};
    KelDocument::GetOpenDocumentsOfType(1, ofType);
    ASSERT_EQ(ofType.size(), 4u) << "appended, the read-only copy too";
    EXPECT_EQ(IndexOf(ofType[1]), 0);
    EXPECT_EQ(IndexOf(ofType[2]), 1);
    EXPECT_EQ(IndexOf(ofType[3]), 3);

    EXPECT_EQ(KelDocument::GetExtraEiIdInOpenDocuments(12, 1), 40);
    EXPECT_EQ(KelDocument::GetExtraEiIdInOpenDocuments(13, 1), 13) << "no document knows the EI";
    // With document 0 moved to type 3, the read-only copy is the only type 1 document left with an
    // entry for EI 12, so the answer falls back from 40 to 12.
    documents_[0].SetDocType(3);
    EXPECT_EQ(KelDocument::GetExtraEiIdInOpenDocuments(12, 1), 12) << "the read-only copy does not count";

    // Both out arguments start valid: the page must be reset when id 78 is not found, while the
    // document must keep its value.
    KelPage page(documents_[0].GetPageByIndex(0));
    KelDocument document = documents_[3];
    KelDocument::FindOpenPageById(page, 78, 2, document);
    EXPECT_FALSE(page.IsValid());
    EXPECT_EQ(IndexOf(document), 3) << "the out document is set only on a match";
}

TEST_F(KelDocumentLookupsTest, StyleNamesWithBothSeparators)
{
    const hs::InterfacePtr<hs::IDocument> host(documents_[0].GetUIDRef(), hs::IID_IDOCUMENT);
    const hs::InterfacePtr<hs::IStyleGroupManager> styles(host->GetDocWorkSpace(), hs::IID_ICHARSTYLEGROUPMANAGER);
    const hs::UID main = styles->NewStyleGroup(hs::kInvalidUID, hs::PMString("Main"));
    const hs::UID news = styles->NewStyleGroup(main, hs::PMString("News"));
    styles->NewStyle(news, hs::PMString("Body"));
    // A group without styles must add no pair to the result.
    styles->NewStyleGroup(main, hs::PMString("Empty"));
    styles->NewStyle(hs::kInvalidUID, hs::PMString("Plain"));

    std::vector<KelDocument::StyleNamePair> names;
    documents_[0].GetStyleNames(names);
    // As characters, the second separator is a hash, a backslash and a hash. A style outside any
    // group has no separator, so both of its names are equal.
    EXPECT_EQ(names, (std::vector<KelDocument::StyleNamePair>{{L"Main/News/Body", L"Main#\\#News#\\#Body"},
                                                              {L"Plain", L"Plain"}}))
        << "the no-style style is left out";
}

// A document with two pages, the first with an own EI, against the simulated server.
class KelDocumentDeletedEisTest : public server_call_test::ServerCallTest
{
protected:
    void SetUp() override
    {
        // The base set-up and the server start come first, because the tests register answers with
        // the server and read its journal.
        ServerCallTest::SetUp();
        StartServer();
        InstallTestBlobs();
        InstallWorkspaceFake<FakeModelUtils>();
        // Adds a second spread whose page gets no EI of its own, to compare with the first page.
        builder_.AddSpread(1);
        document_ = KelDocument(builder_.GetDocument());
        document_.SetDocumentId(5);
    }

    hs::UIDRef Ref(hs::UID uid) const { return hs::UIDRef(builder_.GetDataBase(), uid); }
    KelPage PageAt(std::size_t index) const { return KelPage(Ref(builder_.GetPages().at(index))); }

    // A frame on the spread with the EI and a tag and preview.
    KelPageItem Frame(hs::UID spread, int eiId)
    {
        // Every tag and preview value is set to something other than its cleared state, so the
        // clean-up test can see each one being reset.
        KelPageItem frame(Ref(builder_.AddFrame(spread, {10, 10, 100, 100})));
        frame.SetEiId(eiId);
        frame.SetEiType(3);
        frame.SetTagObjectType(6);
        frame.SetTagObjectId(eiId);
        frame.SetTagName(L"photo");
        frame.SetPreviewName(L"p.png");
        frame.SetHasPreview(true);
        frame.SetPreviewSnapshot("pixels");
        return frame;
    }

    // The (id, kind) rows of the last deleted-objects request.
    std::vector<std::pair<int, int>> SentRows()
    {
        std::vector<std::pair<int, int>> rows;
        const std::vector<SimRequest> requests = server_.Journal().Requests();
        const SimRequest* last = nullptr;
        // The loop runs to the end and keeps the latest match, so earlier requests do not matter.
        for (const SimRequest& request : requests)
            if (request.commandType == kCheckDeletedObjects)
                last = &request;
        // A missing request fails the test here, so an empty result without a failure means that a
        // request was sent with no rows.
        EXPECT_NE(last, nullptr) << "no request";
        if (last == nullptr || !last->params || last->params->items.empty())
            return rows;
        for (const SimValue& row : last->params->items[0].items)
            rows.emplace_back(static_cast<int>(row.items.at(0).number), static_cast<int>(row.items.at(1).number));
        return rows;
    }

    static SimAnswer Deleted(const std::vector<int>& ids)
    {
        std::vector<SimValue> rows;
        // Each row has four cells: the id first, then the same kind 6 that the check sends. The
        // rows are wrapped in one array, as they are in the request.
        for (const int id : ids)
            rows.push_back(SimValue::Array({SimValue::Int(id), SimValue::Int(6), SimValue::Empty(), SimValue::Int(14)}));
        return SimAnswer::Data({SimValue::Array(rows)});
    }

    hs::TestHost host_;
    hs::DocBuilder builder_;
    KelDocument document_;
};

TEST_F(KelDocumentDeletedEisTest, ServerCheckAloneSendsTheIdsAndAnswersTheDeletedOnes)
{
    server_.SetAnswer(kCheckDeletedObjects, Deleted({21, 8}));
    // The ids go in as 21, 3, 8 and the answer lists 21 before 8. The request rows below are
    // ascending all the same, and 3 is left out of the result because the server did not name it.
    EXPECT_EQ(document_.FindServerDeletedEis({21, 3, 8}), (std::set<int>{8, 21}));
    EXPECT_EQ(SentRows(), (std::vector<std::pair<int, int>>{{3, 6}, {8, 6}, {21, 6}}));

    // On a refused call nothing may count as deleted, since the caller would otherwise clean up
    // frames of EIs that still exist.
    server_.SetAnswer(kCheckDeletedObjects, SimAnswer::Error(36, L"refused"));
    EXPECT_TRUE(document_.FindServerDeletedEis({3}).empty());
    EXPECT_EQ(reporter_.Reports().size(), 1u) << "the failure is reported";
}

TEST_F(KelDocumentDeletedEisTest, AnEmptyDocumentStillAsks)
{
    server_.SetAnswer(kCheckDeletedObjects, Deleted({}));
    document_.CheckDeletedEis();
    // SentRows records a failure when there is no request, so this line checks both that the
    // server was asked and that the list was empty.
    EXPECT_TRUE(SentRows().empty());
}

TEST_F(KelDocumentDeletedEisTest, DeletedEiFramesGoToTheirPagesEiAndEntriesAreRemoved)
{
    const std::vector<hs::UID> spreads = builder_.GetSpreads();
    // Only the first page gets an EI of its own, 900. That is the EI the deleted EI's frame on
    // this page falls back to.
    VyZiPageData(PageAt(0)).SetEiId(900);
    const KelPageItem onOwnEiPage = Frame(spreads[0], 12);
    const KelPageItem onPlainPage = Frame(spreads[1], 12);
    const KelPageItem kept = Frame(spreads[0], 30);
    // EI 0 must not be sent, while the master frame's EI 7 below must be, although no entry exists
    // for it.
    Frame(spreads[1], 0);
    Frame(builder_.GetMasterSpreads().front(), 7);
    document_.SetEiInfo(12, 0, 0, true, true);
    document_.SetEiInfo(30, 0, 0, true, true);
    // EI 44 has an entry but no frame, so it can reach the request only through the document's
    // entries.
    document_.SetEiInfo(44, 0, 0, true, true);
    server_.SetAnswer(kCheckDeletedObjects, Deleted({12}));

    document_.CheckDeletedEis();
    EXPECT_EQ(SentRows(), (std::vector<std::pair<int, int>>{{7, 6}, {12, 6}, {30, 6}, {44, 6}}))
        << "map and frame ids, masters included, 0 left out, ascending";
    EXPECT_EQ(onOwnEiPage.GetStoredEiId(), 900);
    // Type 1 marks a frame of its page's own EI, which is what this frame becomes once it carries
    // 900.
    EXPECT_EQ(onOwnEiPage.GetEiType(), 1);
    EXPECT_EQ(onOwnEiPage.GetTagObjectType(), 0);
    EXPECT_EQ(onOwnEiPage.GetTagObjectId(), 0);
    EXPECT_EQ(onOwnEiPage.GetTagName(), L"");
    EXPECT_EQ(onOwnEiPage.GetPreviewName(), L"");
    EXPECT_FALSE(onOwnEiPage.HasPreview());
    EXPECT_EQ(onOwnEiPage.GetPreviewSnapshot(), "");
    EXPECT_EQ(onPlainPage.GetStoredEiId(), 12) << "a page without own EI keeps the frame as it is";
    EXPECT_EQ(onPlainPage.GetEiType(), 3);
    EXPECT_TRUE(onPlainPage.HasPreview());
    EXPECT_EQ(kept.GetStoredEiId(), 30);
    // The entry goes even though the frame on the plain page still carries 12.
    EXPECT_FALSE(document_.HasEiInfo(12));
    EXPECT_TRUE(document_.HasEiInfo(30));
    EXPECT_TRUE(document_.HasEiInfo(44));
}

} // namespace kel_document_lookups_test
