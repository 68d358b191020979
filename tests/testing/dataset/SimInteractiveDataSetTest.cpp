// The interactive data set built in process: it loads whole, its JSON read back answers the same,
// its users may or may not check out, and a query over 30,000 generated articles stays quick.

#include "testing/dataset/SimInteractiveDataSet.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "TestTemporaryHome.h"
#include "testing/SimEventLog.h"
#include "testing/dataset/SimInteractiveCatalogue.h"
#include "testing/dataset/SimInteractiveServer.h"
#include "testing/docstore/SimDocListing.h"
#include "testing/docstore/SimDocStore.h"
#include "testing/docstore/SimDocStoreDataSet.h"
#include "testing/SimulatedServer.h"
#include "testing/docstore/SimDocStoreHost.h"

namespace interactive_data_set {

constexpr int kLogin = 58;
constexpr int kCheckOut = 48;

SimRequest Request(int code, std::vector<SimValue> params, int session = 0)
{
    SimRequest request;
    request.operation = "ExecCommand";
    request.commandType = code;
    request.idSesion = session;
    request.params = SimValue::Array(std::move(params));
    return request;
}

SimValue Ints(std::vector<int> values)
{
    std::vector<SimValue> items;
    for (const int value : values)
        items.push_back(SimValue::Int(value));
    return SimValue::Array(std::move(items));
}

SimValue Object(int id, int kind)
{
    return SimValue::Array({SimValue::Int(id), SimValue::Int(kind), SimValue::Empty(), SimValue::Int(14)});
}

// A check-out of pages as the check-out order sends it (slot 0 read-only, 1 layout, 2 content, 3 pages).
SimRequest CheckOutRequest(std::vector<int> pages, bool readOnly, int session)
{
    return Request(kCheckOut, {SimValue::Bool(readOnly), SimValue::Bool(true), SimValue::Bool(true), Ints(std::move(pages)),
                               SimValue::Empty(), SimValue::Empty(), SimValue::Int(3), SimValue::Bool(false),
                               SimValue::Int(0)},
                   session);
}

SimRequest Login(const std::string& login, const std::string& password)
{
    return Request(kLogin, {SimValue::Empty(), SimValue::Empty(), SimValue::String(std::wstring(login.begin(), login.end())),
                            SimValue::String(std::wstring(password.begin(), password.end())), SimValue::Empty()});
}

// The interactive data set of a JSON text built into a store, with its server.
class BuiltDataSet
{
public:
    BuiltDataSet(const std::filesystem::path& scratch, const std::string& json) : store_(scratch)
    {
        SimDocStoreDataSet documents;
        loaded_ = documents.Load(json, store_);
        errorText_ = documents.ErrorText();
        SimInteractiveCatalogue catalogue;
        if (loaded_ && !catalogue.Load(json)) {
            loaded_ = false;
            errorText_ = catalogue.ErrorText();
        }
        server_ = std::make_unique<SimInteractiveServer>(store_, std::move(catalogue), events_);
        server_->PrepareStore();
    }

    bool Loaded() const { return loaded_; }
    const std::string& ErrorText() const { return errorText_; }
    SimInteractiveServer& Server() { return *server_; }
    SimDocStore& Store() { return store_; }

    // Logs in and answers the session id; 0 when refused.
    int LogIn(const std::string& login, const std::string& password)
    {
        const std::optional<SimAnswer> answer = server_->Answer(Login(login, password));
        return answer && answer->data && !answer->error ? static_cast<int>(answer->data->at(0).number) : 0;
    }

private:
    SimEventLog events_;
    SimDocStore store_;
    bool loaded_ = false;
    std::string errorText_;
    std::unique_ptr<SimInteractiveServer> server_;
};

class SimInteractiveDataSetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home_.UseAsHome();
        ASSERT_TRUE(host_.IsLoaded());
    }

    TestTemporaryHome home_;
    SimDocStoreHost host_;
};

TEST_F(SimInteractiveDataSetTest, TheSetLoadsWhole)
{
    BuiltDataSet set(home_.Path() / "store", SimInteractiveDataSet::Json());
    ASSERT_TRUE(set.Loaded()) << set.ErrorText();
    const SimInteractiveCatalogue& catalogue = set.Server().Catalogue();
    EXPECT_EQ(catalogue.publications.size(), 2u);
    EXPECT_EQ(catalogue.editions.size(), 3u);
    EXPECT_EQ(set.Store().DocumentIds().size(), 12u);
    std::set<int> stages;
    for (const auto& document : catalogue.documents)
        stages.insert(document.stage);
    EXPECT_EQ(stages.size(), 4u) << "documents at every workflow stage";
    const SimStoredDocument first = set.Store().Document(SimInteractiveDataSet::kFirstDocumentId).value();
    ASSERT_EQ(first.pages.size(), 2u);
    EXPECT_EQ(first.pages[0].pageId, SimInteractiveDataSet::kFirstPageId);
    ASSERT_EQ(first.eis.size(), 4u) << "per page its own editorial item and its article";
    EXPECT_EQ(first.pages[0].eiId, SimInteractiveDataSet::kFirstPageId + 3000);
    EXPECT_EQ(first.eis[0].eiId, SimInteractiveDataSet::kFirstPageId + 3000);
    EXPECT_EQ(first.eis[0].type, 1) << "a page's own item";
    EXPECT_EQ(first.eis[1].type, 101) << "an article";
    EXPECT_FALSE(first.files.back().empty());
    EXPECT_FALSE(catalogue.images.empty());
    EXPECT_FALSE(catalogue.libraries.empty());
    // The annotated page's spread carries the two notes in the stored document.
    const std::filesystem::path file = home_.Path() / "first.indd";
    ASSERT_TRUE(set.Store().WriteVersion(SimInteractiveDataSet::kFirstDocumentId, 1, file));
    SimDocListing listing;
    ASSERT_TRUE(listing.List(file)) << listing.ErrorText();
    EXPECT_NE(listing.Text().find("note spread=1 author=\"Elena Editora\" text=\"Cambiar la foto de portada\""),
              std::string::npos)
        << listing.Text();
    EXPECT_NE(listing.Text().find("author=\"Luis Lector\""), std::string::npos);
    // Each article's content answers (112) with heads, styled paragraphs, a table, an image and a formula.
    const std::optional<SimAnswer> content = set.Server().Answer(Request(112, {SimValue::Int(4101)}));
    ASSERT_TRUE(content && content->data && !content->error);
    const std::string& xml = content->data->at(1).bytes;
    for (const char* part : {"<TITLE", "<PARA nodeid=\"6\" style=", "<TABLE", "<GRAPHIC", "<FORMULA"})
        EXPECT_NE(xml.find(part), std::string::npos) << part;
}

TEST_F(SimInteractiveDataSetTest, TheWrittenJsonReadBackAnswersTheSame)
{
    const std::string written = SimInteractiveDataSet::Json(25);
    BuiltDataSet original(home_.Path() / "one", SimInteractiveDataSet::Json(25));
    BuiltDataSet readBack(home_.Path() / "two", written);
    ASSERT_TRUE(original.Loaded()) << original.ErrorText();
    ASSERT_TRUE(readBack.Loaded()) << readBack.ErrorText();

    std::vector<std::pair<std::string, SimRequest>> requests = {
        {"queries", Request(6, {SimValue::Int(101), SimValue::Bool(false), Ints({5, 6})})},
        {"users", Request(32, {})},
        {"privileges of the editor", Request(44, {SimValue::Int(SimInteractiveDataSet::kEditorUserId)})},
        {"privileges of the reader", Request(44, {SimValue::Int(SimInteractiveDataSet::kReaderUserId)})},
        {"pages to check out", Request(133, {SimValue::Array({Object(4101, 6), Object(2103, 7), Object(3111, 5)})})},
        {"libraries", Request(159, {SimValue::Array({})})},
        {"presets", Request(113, {SimValue::Int(7), SimValue::Bool(true)})},
        {"page preset", Request(240, {SimValue::Int(SimInteractiveDataSet::kFirstPageId)})},
        {"content", Request(112, {SimValue::Int(4303)})},
        {"filters", Request(191, {SimValue::Int(SimInteractiveDataSet::kEditorUserId), SimValue::Int(0), SimValue::Bool(false)})},
    };
    for (const int query : {30, 31, 32, 33, 34, 35, 36, 37, 38}) {
        requests.emplace_back("definition of query " + std::to_string(query), Request(154, {SimValue::Int(query)}));
        requests.emplace_back("results of query " + std::to_string(query),
                              Request(267, {SimValue::Int(query), SimValue::String(L"0"), SimValue::String(L"0"),
                                            SimValue::Empty(), SimValue::Empty(), SimValue::Empty(), SimValue::Int(-1),
                                            SimValue::Int(50), SimValue::Bool(false), SimValue::Bool(false),
                                            SimValue::Array({})}));
    }
    for (const auto& [what, request] : requests) {
        const std::optional<SimAnswer> one = original.Server().Answer(request);
        const std::optional<SimAnswer> two = readBack.Server().Answer(request);
        ASSERT_TRUE(one && two) << what;
        EXPECT_FALSE(one->error) << what << ": " << (one->error ? one->error->first : 0);
        EXPECT_EQ(one->error, two->error) << what;
        EXPECT_EQ(one->data, two->data) << what;
    }
    // The same users log in with the same passwords (kept as salted hashes only).
    EXPECT_EQ(written.find("\"password\""), std::string::npos);
    EXPECT_NE(readBack.LogIn(SimInteractiveDataSet::kEditorLogin, SimInteractiveDataSet::kEditorPassword), 0);
    EXPECT_EQ(readBack.LogIn(SimInteractiveDataSet::kEditorLogin, "wrong"), 0);
}

// The read-only user is refused an editing check-out as the server refuses one (an error answer,
// nothing marked); a read-only check-out is answered. The editor's check-out marks the document.
TEST_F(SimInteractiveDataSetTest, OnlyAUserWhoMayCheckOutChecksPagesOut)
{
    BuiltDataSet set(home_.Path() / "store", SimInteractiveDataSet::Json());
    ASSERT_TRUE(set.Loaded()) << set.ErrorText();
    const int reader = set.LogIn(SimInteractiveDataSet::kReaderLogin, SimInteractiveDataSet::kReaderPassword);
    const int editor = set.LogIn(SimInteractiveDataSet::kEditorLogin, SimInteractiveDataSet::kEditorPassword);
    ASSERT_NE(reader, 0);
    ASSERT_NE(editor, 0);
    const int page = SimInteractiveDataSet::kFirstPageId;
    const int document = SimInteractiveDataSet::kFirstDocumentId;

    struct Case
    {
        const char* what;
        int session;
        bool readOnly;
        bool answered;
        bool marked;
    };
    for (const Case& c : {Case{"no session", 0, false, false, false}, Case{"reader", reader, false, false, false},
                          Case{"reader read-only", reader, true, true, false},
                          Case{"editor", editor, false, true, true}}) {
        const std::optional<SimAnswer> answer = set.Server().Answer(CheckOutRequest({page}, c.readOnly, c.session));
        ASSERT_TRUE(answer) << c.what;
        EXPECT_EQ(!answer->error, c.answered) << c.what;
        if (!c.answered) {
            EXPECT_EQ(answer->error->first, 3) << c.what;
        } else {
            const SimValue& record = answer->data->at(0).items.at(0);
            EXPECT_EQ(record.items.at(0).number, document) << c.what;
            EXPECT_EQ(record.items.at(2).text, L"dp-1216-portada.indd") << c.what;
            EXPECT_EQ(record.items.at(7).items.size(), 2u) << c.what << ": the document's pages";
            EXPECT_EQ(record.items.at(12).number, SimInteractiveServer::kCeId) << c.what;
        }
        EXPECT_EQ(set.Store().Document(document)->checkedOut, c.marked) << c.what;
    }
}

// The palettes ask for their privileges in the general configuration unit (id 0): both users may
// open the content and asset palettes there and in the data set's unit and check a document's pages
// out read-only; only the editor may create editorial items, check pages out to edit them and keep
// the PDF presets.
TEST_F(SimInteractiveDataSetTest, PrivilegesHoldInTheGeneralUnitAndOnlyTheEditorMayEdit)
{
    BuiltDataSet set(home_.Path() / "store", SimInteractiveDataSet::Json());
    ASSERT_TRUE(set.Loaded()) << set.ErrorText();
    constexpr int kContentPalette = 1084, kAssetPanel = 1114, kCreateItem = 52;
    // A document's pages checked out from the browser, read-write and read-only; the PDF presets.
    constexpr int kCheckOutPages = 10, kCheckOutPagesReadOnly = 13, kPdfPresets = 620;
    struct Case
    {
        const char* who;
        int user;
        bool mayEdit;
    };
    for (const Case& c : {Case{"editor", SimInteractiveDataSet::kEditorUserId, true},
                          Case{"reader", SimInteractiveDataSet::kReaderUserId, false}}) {
        const std::optional<SimAnswer> answer = set.Server().Answer(Request(44, {SimValue::Int(c.user)}));
        ASSERT_TRUE(answer && answer->data) << c.who;
        std::map<int, std::set<int>> granted;  // by unit
        for (const SimValue& unit : answer->data->at(0).items)
            for (const SimValue& row : unit.items.at(2).items)
                if (row.items.at(3).number == 1)
                    granted[static_cast<int>(unit.items.at(1).number)].insert(static_cast<int>(row.items.at(0).number));
        for (const int unit : {0, SimInteractiveServer::kCeId}) {
            EXPECT_EQ(granted[unit].count(kContentPalette), 1u) << c.who << " unit " << unit;
            EXPECT_EQ(granted[unit].count(kAssetPanel), 1u) << c.who << " unit " << unit;
            EXPECT_EQ(granted[unit].count(kCreateItem), c.mayEdit ? 1u : 0u) << c.who << " unit " << unit;
            EXPECT_EQ(granted[unit].count(kCheckOutPages), c.mayEdit ? 1u : 0u) << c.who << " unit " << unit;
            EXPECT_EQ(granted[unit].count(kCheckOutPagesReadOnly), 1u) << c.who << " unit " << unit;
            EXPECT_EQ(granted[unit].count(kPdfPresets), c.mayEdit ? 1u : 0u) << c.who << " unit " << unit;
        }
    }
}

// A palette asks for the queries of its item kinds only: the content palette's (editorial items
// and function objects) are the article queries, none of pages or images; the asset panel's are
// the image queries.
TEST_F(SimInteractiveDataSetTest, QueriesAreListedForTheKindsAskedFor)
{
    BuiltDataSet set(home_.Path() / "store", SimInteractiveDataSet::Json());
    ASSERT_TRUE(set.Loaded()) << set.ErrorText();
    const auto names = [&set](std::vector<SimValue> kinds) {
        const std::optional<SimAnswer> answer = set.Server().Answer(
            Request(6, {SimValue::Int(SimInteractiveDataSet::kEditorUserId), SimValue::Bool(false),
                        SimValue::Array(std::move(kinds)), SimValue::Empty()}));
        std::set<std::wstring> found;
        if (answer && answer->data)
            for (const SimValue& row : answer->data->at(0).items)
                found.insert(row.items.at(1).text);
        return found;
    };
    EXPECT_EQ(names({SimValue::Int(6), SimValue::Int(4)}),
              (std::set<std::wstring>{L"Articulos", L"Articulos de mis paginas", L"Fragmentos"}));
    EXPECT_EQ(names({SimValue::Int(16)}), (std::set<std::wstring>{L"Imagenes"}));
    EXPECT_EQ(names({}).size(), 9u) << "no kinds: every query";

    // The articles of the pages the client names (its front document's checked-out pages).
    const auto onPages = [&set](SimValue kind, SimValue pages) {
        const std::optional<SimAnswer> answer = set.Server().Answer(
            Request(267, {SimValue::Int(SimInteractiveDataSet::kPageArticlesQueryId), SimValue::String(L"2101"),
                          SimValue::String(L"11"), SimValue::Empty(), std::move(kind), std::move(pages), SimValue::Int(-1),
                          SimValue::Int(117), SimValue::Bool(false), SimValue::Bool(false), SimValue::Array({})}));
        std::vector<int> ids;
        if (answer && answer->data)
            for (const SimValue& row : answer->data->at(2).items)
                ids.push_back(static_cast<int>(row.items.at(1).number));
        return ids;
    };
    EXPECT_EQ(onPages(SimValue::Int(5), SimValue::String(L"(3101,3102)")), (std::vector<int>{4101, 4102}));
    EXPECT_EQ(onPages(SimValue::Int(5), SimValue::String(L"3111")), (std::vector<int>{4103}));
    EXPECT_TRUE(onPages(SimValue::Empty(), SimValue::Empty()).empty()) << "no pages named: none";

    // The asset panel asks the image store's queries: flat pairs of id and name.
    const std::optional<SimAnswer> images = set.Server().Answer(Request(82, {}));
    ASSERT_TRUE(images && images->data);
    ASSERT_EQ(images->data->size(), 2u);
    EXPECT_EQ(images->data->at(1).text, L"Imagenes");

    // The users chose no query page size: the plain server's preferences with element 17 at 0, so
    // that the browser's queries bring every row.
    std::vector<SimValue> preferences = SimulatedServer::DefaultPreferences();
    preferences.at(17) = SimValue::Int(0);
    const std::optional<SimAnswer> asked = set.Server().Answer(Request(55, {}));
    ASSERT_TRUE(asked && asked->data);
    EXPECT_EQ(*asked->data, preferences);
}

// A filter row as the object properties' search sends it: operator, property index, indexed, value
// type, value, second value, key.
SimValue FilterRow(int op, const std::wstring& value, const std::string& key)
{
    return SimValue::Array({SimValue::Int(op), SimValue::Int(0), SimValue::Bool(false), SimValue::Int(1),
                            SimValue::String(value), SimValue::String(L""), SimValue::CString(key)});
}

// The names of the document rows of an answer.
std::vector<std::wstring> DocumentNames(const std::optional<SimAnswer>& answer)
{
    std::vector<std::wstring> names;
    if (answer && answer->data && !answer->data->empty())
        for (const SimValue& row : answer->data->at(0).items)
            names.push_back(row.items.at(5).text);
    return names;
}

// The browser's document search (173) lists the documents whose name and check-out meet the
// conditions sent, as the object properties' filter sends them.
TEST_F(SimInteractiveDataSetTest, TheDocumentSearchListsTheDocumentsTheFilterNames)
{
    BuiltDataSet set(home_.Path() / "store", SimInteractiveDataSet::Json());
    ASSERT_TRUE(set.Loaded()) << set.ErrorText();
    const int editor = set.LogIn(SimInteractiveDataSet::kEditorLogin, SimInteractiveDataSet::kEditorPassword);
    ASSERT_TRUE(set.Server().Answer(CheckOutRequest({SimInteractiveDataSet::kFirstPageId}, false, editor)));
    const auto search = [&](std::vector<SimValue> rows) {
        return DocumentNames(set.Server().Answer(Request(173, {SimValue::Array(std::move(rows))})));
    };
    struct Case
    {
        const char* what;
        std::vector<SimValue> rows;
        std::vector<std::wstring> names;
    };
    const std::vector<Case> cases{
        {"contains, without regard to case", {FilterRow(12, L"CULTURA", "t.NAME")},
         {L"dp-1217-cultura-1.indd", L"dp-1217-cultura-2.indd", L"dp-1217-cultura-3.indd"}},
        {"equal", {FilterRow(6, L"rr-diciembre-4.indd", "t.NAME")}, {L"rr-diciembre-4.indd"}},
        {"starts and ends with", {FilterRow(13, L"dp-1216", "t.NAME"), FilterRow(16, L"-2.indd", "t.NAME")},
         {L"dp-1216-local-2.indd"}},
        {"checked out", {FilterRow(6, L"1", "CHECKEDOUT")}, {L"dp-1216-portada.indd"}},
        {"no such name", {FilterRow(12, L"hemeroteca", "t.NAME")}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(search(c.rows), c.names) << c.what;
    EXPECT_EQ(search({}).size(), 12u) << "no conditions: every document";
    EXPECT_EQ(search({FilterRow(9, L"dp-1216-portada.indd", "t.NAME")}).size(), 11u) << "distinct";
}

// A set-property (171) renames a library, a document or an article for the editor: the answer's
// update group carries the renamed rows, and every later listing shows the new name. A refused
// change says why.
TEST_F(SimInteractiveDataSetTest, NamesAreChangedForTheEditorAndARefusalSaysWhy)
{
    BuiltDataSet set(home_.Path() / "store", SimInteractiveDataSet::Json());
    ASSERT_TRUE(set.Loaded()) << set.ErrorText();
    const int editor = set.LogIn(SimInteractiveDataSet::kEditorLogin, SimInteractiveDataSet::kEditorPassword);
    const int reader = set.LogIn(SimInteractiveDataSet::kReaderLogin, SimInteractiveDataSet::kReaderPassword);
    const auto rename = [&](int session, int kind, std::vector<int> ids, const char* key, const std::wstring& name) {
        return set.Server().Answer(
            Request(171, {SimValue::Int(kind), Ints(std::move(ids)), SimValue::CString(key), SimValue::String(name)}, session));
    };

    const std::optional<SimAnswer> library = rename(editor, 8, {6002}, "Library.ItemName", L"Recursos de cultura");
    ASSERT_TRUE(library && !library->error);
    ASSERT_TRUE(library->updateGroup);
    ASSERT_EQ(library->updateGroup->size(), 3u);
    ASSERT_EQ(library->updateGroup->at(0).items.size(), 1u) << "the library, modified";
    EXPECT_EQ(library->updateGroup->at(0).items.at(0).items.at(1).number, 6002);
    EXPECT_EQ(library->updateGroup->at(0).items.at(0).items.at(5).text, L"Recursos de cultura");
    const std::optional<SimAnswer> libraries = set.Server().Answer(Request(159, {SimValue::Array({})}));
    ASSERT_TRUE(libraries && libraries->data);
    EXPECT_EQ(libraries->data->at(0).items.at(1).items.at(5).text, L"Recursos de cultura");

    const std::optional<SimAnswer> document = rename(editor, 7, {2102}, "documentos.ItemName", L"Local uno");
    ASSERT_TRUE(document && !document->error);
    EXPECT_EQ(DocumentNames(set.Server().Answer(Request(173, {SimValue::Array({FilterRow(12, L"uno", "t.NAME")})}))),
              (std::vector<std::wstring>{L"Local uno"}));
    const std::optional<SimAnswer> article = rename(editor, 6, {4101}, "Ei.ItemName", L"Record de contenedores");
    ASSERT_TRUE(article && !article->error);
    EXPECT_EQ(article->updateGroup->at(0).items.at(0).items.at(8).text, L"Record de contenedores");

    struct Refusal
    {
        const char* what;
        int session, kind;
        std::vector<int> ids;
        const char* key;
        std::wstring name;
        std::wstring why;
    };
    const std::vector<Refusal> refusals{
        {"reader", reader, 8, {6001}, "Library.ItemName", L"Mia", L"User lector may not change names"},
        {"empty name", editor, 8, {6001}, "Library.ItemName", L"  ", L"A library needs a name"},
        {"name taken", editor, 8, {6001}, "Library.ItemName", L"Recursos de cultura",
         L"Another library is already called \"Recursos de cultura\""},
        {"unknown library", editor, 8, {6999}, "Library.ItemName", L"X", L"The library 6999 does not exist"},
        {"other property", editor, 8, {6001}, "Library.Version", L"4",
         L"The property Library.Version cannot be changed here"},
    };
    for (const Refusal& r : refusals) {
        const std::optional<SimAnswer> answer = rename(r.session, r.kind, r.ids, r.key, r.name);
        ASSERT_TRUE(answer && answer->error) << r.what;
        EXPECT_EQ(*answer->error, (std::pair<int, std::wstring>{52, r.why})) << r.what;
    }
    const std::optional<SimAnswer> after = set.Server().Answer(Request(159, {SimValue::Array({})}));
    EXPECT_EQ(after->data->at(0).items.at(0).items.at(5).text, L"Recursos de portada") << "refused: unchanged";
}

// 30,000 generated articles load, and the browser's query over all of them is answered well within
// a generous bound (the time is printed for the record).
TEST_F(SimInteractiveDataSetTest, AQueryOverThirtyThousandItemsIsAnsweredQuickly)
{
    const auto start = std::chrono::steady_clock::now();
    BuiltDataSet set(home_.Path() / "store", SimInteractiveDataSet::Json(30000));
    ASSERT_TRUE(set.Loaded()) << set.ErrorText();
    const auto loaded = std::chrono::steady_clock::now();
    // No page size (the preference's default 0): every row.
    const std::optional<SimAnswer> answer = set.Server().Answer(
        Request(267, {SimValue::Int(SimInteractiveDataSet::kArticlesQueryId), SimValue::String(L"0"),
                      SimValue::String(L"0"), SimValue::Empty(), SimValue::Empty(), SimValue::Empty(), SimValue::Int(-1),
                      SimValue::Int(0), SimValue::Bool(false), SimValue::Bool(false), SimValue::Array({})}));
    const auto answered = std::chrono::steady_clock::now();
    ASSERT_TRUE(answer && answer->data && !answer->error);
    EXPECT_EQ(answer->data->at(1).number, 30028) << "the set's 28 articles and the generated ones";
    EXPECT_EQ(answer->data->at(2).items.size(), 30028u);
    // Every row in the data set's configuration unit: the browser lists items per unit, so rows
    // without one would show as a second list.
    // Each carries its stage's colour, which the list draws (0 would be black).
    std::size_t outsideTheUnit = 0, withoutColour = 0;
    for (const SimValue& row : answer->data->at(2).items) {
        outsideTheUnit += row.items.size() <= 11 || row.items.at(11).number != SimInteractiveServer::kCeId;
        withoutColour += row.items.size() <= 5 || row.items.at(5).number == 0;
    }
    EXPECT_EQ(outsideTheUnit, 0u);
    EXPECT_EQ(withoutColour, 0u);
    const auto ms = [](auto span) { return std::chrono::duration_cast<std::chrono::milliseconds>(span).count(); };
    std::cout << "30,000 items: loaded in " << ms(loaded - start) << " ms, query answered in " << ms(answered - loaded)
              << " ms\n";
    EXPECT_LT(answered - loaded, std::chrono::seconds(30));

    // A page size is honoured from the first row asked for (-1: the first row of all), up to the
    // last row; every page keeps the total and the ids of its rows.
    const std::vector<SimValue>& all = answer->data->at(2).items;
    struct PageCase
    {
        int first;
        int size;
        std::size_t from;
        std::size_t to;
    };
    for (const PageCase& wanted : {PageCase{-1, 50, 0, 50}, PageCase{0, 50, 0, 50}, PageCase{100, 50, 100, 150},
                                   PageCase{30000, 50, 30000, 30028}, PageCase{30028, 50, 30028, 30028},
                                   PageCase{100, 0, 100, 30028}}) {
        const std::optional<SimAnswer> page = set.Server().Answer(
            Request(267, {SimValue::Int(SimInteractiveDataSet::kArticlesQueryId), SimValue::Empty(), SimValue::Empty(),
                          SimValue::Empty(), SimValue::Empty(), SimValue::Empty(), SimValue::Int(wanted.first),
                          SimValue::Int(wanted.size)}));
        ASSERT_TRUE(page && page->data) << wanted.first << " " << wanted.size;
        EXPECT_EQ(page->data->at(1).number, 30028) << wanted.first << " " << wanted.size;
        const std::vector<SimValue> expected(all.begin() + static_cast<std::ptrdiff_t>(wanted.from),
                                             all.begin() + static_cast<std::ptrdiff_t>(wanted.to));
        EXPECT_EQ(page->data->at(2).items, expected) << wanted.first << " " << wanted.size;
        std::vector<SimValue> ids;
        for (const SimValue& row : expected)
            ids.push_back(SimValue::Array({row.items.at(1)}));
        EXPECT_EQ(page->data->at(0).items, ids) << wanted.first << " " << wanted.size;
    }
}

} // namespace interactive_data_set
