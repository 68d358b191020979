// The library and document sheets against the simulated content server: their own property lists
// and privileges, the filter fields from the server's definitions, the searches (what travels for
// each condition, which keys are refused) and the import of library files.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "session/ZelErrorReporter.h"
#include "ui/properties/sheets/SheetTestSupport.h"
#include "ui/browser/ZelItemContainer.h"
#include "ui/browser/list/VyItemsList.h"
#include "ui/properties/sheets/ZelObjectPropertyDocument.h"
#include "ui/properties/sheets/ZelObjectPropertyLibrary.h"

namespace library_sheet_test {

using namespace sheet_test;
namespace fs = std::filesystem;

// Exercises the library sheet (kind 8) and the document sheet (kind 7), built directly and not
// taken from the manager. Each test first prepares the simulated server's answers and the granted
// privileges, then calls the sheet. What travelled is read from the server's journal, and what
// came back from the result list, the error recorder or AddedItems, which hears of items added by
// update groups. For the import, ChosenFilesLibrarySheet supplies fixed paths in place of a file
// chooser.
constexpr int kImportLibraries = 158;
constexpr int kGetLibraries = 159;
constexpr int kDefAuxLibraries = 163;
constexpr int kGetTemplates = 173;
constexpr int kDefAuxDocuments = 174;

// A document row: name at 5, checked-out flag at 7, auxiliary values at 8.
SimServerRow DocumentRow(int id, std::wstring name, bool checkedOut, std::vector<SimServerRow> aux = {})
{
    // The first 7 is the kind and the later one a field position. A library row has the holder's
    // id at that same position, so the two row builders are not interchangeable.
    return SimServerRow::ServerObject(7, id).Text(5, std::move(name)).Bool(7, checkedOut).Rows(8, aux);
}

// An auxiliary-data definition row of the definitions commands.
SimValue Definition(int id, int type, std::wstring name, bool visible, bool editable)
{
    // The list, sort flag and default value are fixed at 0, false and empty text; a definition
    // with a choice list needs its own row.
    return ValueRow({I(id), I(type), S(std::move(name)), I(0), B(false), S(L""), B(visible), B(editable)});
}

// The filter rows of a search request: each row's seven fields as the server received them.
std::vector<std::vector<SimValue>> FilterRows(const SimRequest& request)
{
    std::vector<std::vector<SimValue>> rows;
    // A request without parameters, or whose first parameter is not an array, counts as having no
    // conditions, so callers need no check of their own.
    if (!request.params || request.params->items.empty() || request.params->items[0].kind != SimValue::Kind::Array)
        return rows;
    for (const SimValue& row : request.params->items[0].items)
        rows.push_back(row.items);
    return rows;
}

ZelFilterCondition Condition(int op, std::string key, std::wstring value, int type = ZelProperty::TextType,
                             int index = 0)
{
    // The second value is left at its default, and the searches below expect it to arrive as empty
    // text.
    ZelFilterCondition condition;
    condition.operatorCode = op;
    condition.propertyIndex = index;
    condition.key = std::move(key);
    condition.value = std::move(value);
    // The flag follows from the index: index 3 gives 1, and index 0, a plain column, gives 0.
    condition.indexed = index != 0 ? 1 : 0;
    condition.valueType = type;
    return condition;
}

/**
    The server's libraries behind the search script: each condition's key must be one it knows (an
    allow-list: any other key is refused with an error), and the value is only ever compared as data
    with the library names (never pasted into any query text).
*/
class LibraryStore
{
public:
    // Pairs of id and name. Matches are returned in this order, so a test can rely on positions in
    // the result.
    std::vector<std::pair<int, std::wstring>> libraries;

    SimAnswer Answer(const SimRequest& request) const
    {
        static const std::set<std::string> knownKeys{"l.NAME", "l.CHECKEDOUTBY", "l.AUXDATA"};
        std::vector<SimValue> found;
        for (const auto& [id, name] : libraries) {
            bool matches = true;
            for (const std::vector<SimValue>& row : FilterRows(request)) {
                // One unknown key refuses the whole search and discards matches already collected.
                // The check runs once per library, so the store needs at least one library for it
                // to take effect.
                if (row.size() != 7 || !knownKeys.contains(row[6].narrow))
                    return SimAnswer::Error(3, L"unknown column");
                // Field 6 is the key and field 4 the value. Only the name narrows the result;
                // conditions on the holder or on auxiliary data are accepted and left to the
                // checks on the sent rows.
                if (row[6].narrow == "l.NAME")
                    matches = matches && name.find(row[4].text) != std::wstring::npos;
            }
            // With no conditions matches stays true, so the store returns all its libraries. The
            // holder is always sent as 0.
            if (matches)
                found.push_back(LibraryRow(id, name, 0).ToValue());
        }
        return ListAnswer(found);
    }
};

class LibrarySheetTest : public SheetTest
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp only returns from that function. The wrapper stops
        // this one as well, so no test goes on with a fixture that is half set up.
        ASSERT_NO_FATAL_FAILURE(SheetTest::SetUp());
        // Field 1 is the user's id and field 4 the name shown in the choices: the expected lines
        // have "5=Ana", not the "ana" of field 3.
        server_.SetAnswer(kGetUsers, FlatAnswer({ValueRow({I(13), I(5), S(L""), S(L"ana"), S(L"Ana")}),
                                                 ValueRow({I(13), I(6), S(L""), S(L"bea"), S(L"Bea")})}));
    }
};

// Records the items the update groups add, as "kind:id:name".
class AddedItems final : public ZelItemContainer
{
public:
    void ItemsAdded(const std::vector<ZelItem*>& items) override
    {
        // The kind is part of the text because ids are unique only together with it; a library and
        // a document may share a number.
        for (const ZelItem* item : items)
            added.push_back(fmt::format("{}:{}:{}", item->GetKind(), item->GetId(), Utf16ToUtf8(item->GetName())));
    }
    void ItemsRemoved(const std::vector<ZelItem*>&) override {}
    void ItemsChanged(const std::vector<ZelItem*>&) override {}

    std::vector<std::string> added;
};

// The chooser answers with the test's paths.
class ChosenFilesLibrarySheet final : public ZelObjectPropertyLibrary
{
public:
    explicit ChosenFilesLibrarySheet(std::vector<std::wstring> files) : files_(std::move(files)) {}

protected:
    // An empty vector plays the part of a cancelled choice.
    std::vector<std::wstring> ChooseLibraryFiles() override { return files_; }

private:
    std::vector<std::wstring> files_;
};

TEST_F(LibrarySheetTest, LibraryAndDocumentPropertiesFollowTheirOwnPrivilegeAndTheValuesFlags)
{
    // Value 3 is visible and editable, 4 visible but with its editable flag off, and 5 not
    // visible, so 5 must appear in none of the expected lists.
    const std::vector<SimServerRow> aux{AuxValue(3, L"Sección", ZelProperty::TextType, true, true, S(L"Deportes")),
                                        AuxValue(4, L"Fijada", ZelProperty::BooleanType, true, false, B(true)),
                                        AuxValue(5, L"Oculta", ZelProperty::TextType, false, true, S(L"x"))};
    ZelItem* held = Item(LibraryRow(41, L"Cabeceras", 6, aux));
    ZelItem* free = Item(LibraryRow(42, L"Pies", 0));
    ZelItem* document = Item(DocumentRow(51, L"Plantilla", true, aux));
    const std::string users = "5=Ana,6=Bea";

    struct Case
    {
        const char* name;
        std::set<int> privileges;
        ZelItem* item;
        std::vector<std::string> expected;
    };
    // The library sheet depends on 1091 and the document sheet on 1095. The cases without the
    // right privilege grant others, for documents even the library's 1091, so a sheet that checked
    // the wrong number would fail. Value 4 stays read-only in every case, because a value needs
    // both the privilege and its own flag. The holder is never editable.
    const std::vector<Case> cases{
        {"library with 1091",
         {1091},
         held,
         {"Library.ItemName | Name | 1 | Cabeceras |  | edit", "Library.CheckedoutBy | Checked Out By | 7 | 6 | " + users + " | read",
          "Library.AuxData_3 | Sección | 1 | Deportes |  | edit", "Library.AuxData_4 | Fijada | 5 | 1 |  | read"}},
        {"library without 1091, every other privilege",
         {1007, 1090, 1095},
         held,
         {"Library.ItemName | Name | 1 | Cabeceras |  | read", "Library.CheckedoutBy | Checked Out By | 7 | 6 | " + users + " | read",
          "Library.AuxData_3 | Sección | 1 | Deportes |  | read", "Library.AuxData_4 | Fijada | 5 | 1 |  | read"}},
        {"library nobody holds",
         {1091},
         free,
         {"Library.ItemName | Name | 1 | Pies |  | edit", "Library.CheckedoutBy | Checked Out By | 7 | 0 | " + users + " | read"}},
        {"document with 1095",
         {1095},
         document,
         {"documentos.ItemName | Name | 1 | Plantilla |  | edit", "documentos.Checkedout | Checked Out | 5 | 1 |  | read",
          "documentos.AuxData_3 | Sección | 1 | Deportes |  | edit", "documentos.AuxData_4 | Fijada | 5 | 1 |  | read"}},
        {"document without 1095",
         {1007, 1091},
         document,
         {"documentos.ItemName | Name | 1 | Plantilla |  | read", "documentos.Checkedout | Checked Out | 5 | 1 |  | read",
          "documentos.AuxData_3 | Sección | 1 | Deportes |  | read", "documentos.AuxData_4 | Fijada | 5 | 1 |  | read"}},
    };

    ZelObjectPropertyLibrary library;
    ZelObjectPropertyDocument documents;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Clears the privileges of the previous case, which would otherwise add up from row to
        // row.
        grants = {};
        for (int privilege : row.privileges)
            Grant(privilege);
        std::vector<ZelProperty> properties;
        // Both sheets are asked about every item and add to the same vector. The expected lines
        // hold only when the sheet of the other kind adds nothing.
        library.GetItemProperties(properties, row.item);
        documents.GetItemProperties(properties, row.item);
        EXPECT_EQ(Lines(properties), row.expected);
    }

    std::vector<ZelProperty> none;
    library.GetItemProperties(none, nullptr);
    documents.GetItemProperties(none, held);
    library.GetItemProperties(none, document);
    EXPECT_TRUE(none.empty()) << "each sheet serves its own kind only";
    // Entry 1 of this list is the "checked out by" line. The holder of this library is 0, while
    // the users are 5 and 6.
    const std::vector<ZelProperty> shown = [&] {
        std::vector<ZelProperty> properties;
        library.GetItemProperties(properties, free);
        return properties;
    }();
    EXPECT_EQ(shown.at(1).GetChoiceText(), L"") << "value 0 matches no user";

    // The last case left 1007 and 1091 granted, so this shows that the right to edit libraries
    // does not include importing them. Importing takes 1090, and documents refuse it even then.
    EXPECT_FALSE(library.CanImport());
    Grant(1090);
    EXPECT_TRUE(library.CanImport());
    EXPECT_FALSE(documents.CanImport());
    EXPECT_EQ(library.GetKind(), 8);
    EXPECT_EQ(documents.GetKind(), 7);
}

TEST_F(LibrarySheetTest, FilterFieldsComeFromTheFixedListAndTheVisibleDefinitionsOfTheServer)
{
    // Definition 4 is not visible and so gets no field. Definition 9 is visible but not editable,
    // which gives a field marked "read".
    server_.SetAnswer(kDefAuxLibraries, ListAnswer({Definition(3, ZelProperty::TextType, L"Sección", true, true),
                                                    Definition(4, ZelProperty::IntegerType, L"Oculta", false, true),
                                                    Definition(9, ZelProperty::BooleanType, L"Fijada", true, false)}));
    server_.SetAnswer(kDefAuxDocuments, config_cache_test::ServerError());

    const ZelObjectPropertyLibrary library;
    const ZelObjectPropertyDocument documents;

    // The suffix in "l.AUXDATA_3" is the definition's id, added by GetKey to tell apart fields
    // that share one column. A search sends the bare "l.AUXDATA" and carries the 3 in a field of
    // its own.
    EXPECT_EQ(Lines(library.GetFilterFields()),
              (std::vector<std::string>{"l.NAME | Name | 1 |  |  | edit",
                                        "l.CHECKEDOUTBY | Checked Out By | 7 | 0 | 5=Ana,6=Bea | edit",
                                        "l.AUXDATA_3 | Sección | 1 |  |  | edit",
                                        "l.AUXDATA_9 | Fijada | 5 | 0 |  | read"}));
    EXPECT_EQ(Lines(documents.GetFilterFields()),
              (std::vector<std::string>{"t.NAME | Name | 1 |  |  | edit", "CHECKEDOUT | Checked Out | 5 | 0 |  | edit"}))
        << "a failed definitions command leaves the fixed fields, and \"CHECKEDOUT\" has no table prefix";
    EXPECT_EQ(Count(kDefAuxLibraries), 1);
    EXPECT_EQ(Count(kDefAuxDocuments), 1);
    EXPECT_TRUE(recorder_.Reports().empty()) << "the definitions are asked without reporting";
}

TEST_F(LibrarySheetTest, SearchSendsOneRowPerOwnConditionAndRefreshesTheFoundItems)
{
    LibraryStore store;
    store.libraries = {{41, L"O'Brien'; DROP TABLE ei; -- cabecera"}, {42, L"Pies"}};
    // The lambda holds store by reference, so store has to outlive every search made through this
    // script.
    server_.SetScript(kGetLibraries, [&store](const SimRequest& request) { return store.Answer(request); });
    // Cached under the id of the first library but with another name, so both the reuse of the
    // object and its refresh can be seen.
    ZelItem* cached = Item(LibraryRow(41, L"old name", 0));
    ZelObjectPropertyLibrary library;
    VyItemsList list(8, 0, 0, nullptr);

    const std::wstring quoted = L"O'Brien'; DROP TABLE ei; --";
    // The second condition names a column of the editorial items. Had it been sent, the store
    // would have refused the whole search.
    library.Search({Condition(12, "l.NAME", quoted), Condition(6, "ei.NAME", L"x"),
                    Condition(6, "l.AUXDATA", L"Deportes", ZelProperty::TextType, 3)},
                   list);

    const auto sent = server_.Journal().RequestsForCode(kGetLibraries);
    ASSERT_EQ(sent.size(), 1u);
    const auto rows = FilterRows(sent[0]);
    ASSERT_EQ(rows.size(), 2u) << "the condition on another kind's column is dropped";
    // The fields are operator, index, indexed flag, value type, value, second value and key. This
    // is a plain column, so it has index 0 and false.
    const std::vector<SimValue> expectedFirst{I(12), I(0), B(false), I(1), S(quoted), S(L""), exchange_table::C("l.NAME")};
    EXPECT_EQ(rows[0], expectedFirst) << "the value travels byte for byte, as typed";
    // An auxiliary condition carries the definition's id 3 and a true flag. Without them the
    // server could not tell which value "l.AUXDATA" means.
    const std::vector<SimValue> expectedSecond{I(6), I(3), B(true), I(1), S(L"Deportes"), S(L""), exchange_table::C("l.AUXDATA")};
    EXPECT_EQ(rows[1], expectedSecond);
    EXPECT_NE(server_call_test::ReadLogs(LogFolder()).find("ei.NAME"), std::string::npos) << "the dropped key is logged";

    // Only library 41 contains the quoted text. The auxiliary condition travels too but does not
    // narrow this store's result.
    ASSERT_EQ(list.GetItems().size(), 1u);
    EXPECT_EQ(list.GetItems()[0], cached) << "the cached item is reused";
    EXPECT_EQ(cached->GetName(), L"O'Brien'; DROP TABLE ei; -- cabecera") << "and refreshed from the found row";

    library.Search({}, list);
    const auto all = server_.Journal().RequestsForCode(kGetLibraries);
    // The journal keeps the first search as well, so the new request is the second entry.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(FilterRows(all[1]).empty()) << "no conditions, no rows";
    // Two and not three: the second result takes the place of the first and is not added to it.
    EXPECT_EQ(list.GetItems().size(), 2u);
    EXPECT_TRUE(recorder_.Reports().empty());
}

TEST_F(LibrarySheetTest, DocumentSearchSendsOnlyTheDocumentColumnsAndAFailureLeavesTheListEmpty)
{
    // A fixed answer that ignores the conditions, so the sent keys have to be checked in the
    // journal.
    server_.SetAnswer(kGetTemplates, ListAnswer({DocumentRow(51, L"Plantilla", false).ToValue()}));
    ZelObjectPropertyDocument documents;
    VyItemsList list(7, 0, 0, nullptr);

    // "l.NAME" differs from the document's own "t.NAME" only in its prefix, so the sheet has to
    // compare the whole key.
    documents.Search({Condition(6, "CHECKEDOUT", L"1", ZelProperty::BooleanType), Condition(13, "l.NAME", L"Pl"),
                      Condition(13, "t.NAME", L"Pl")},
                     list);

    const auto sent = server_.Journal().RequestsForCode(kGetTemplates);
    ASSERT_EQ(sent.size(), 1u);
    std::vector<std::string> keys;
    for (const auto& row : FilterRows(sent[0]))
        keys.push_back(row.at(6).narrow);
    // The remaining conditions keep the order in which they were given.
    EXPECT_EQ(keys, (std::vector<std::string>{"CHECKEDOUT", "t.NAME"})) << "the library's column is not the document's";
    ASSERT_EQ(list.GetItems().size(), 1u);
    EXPECT_EQ(list.GetItems()[0]->GetId(), 51);

    server_.SetAnswer(kGetTemplates, SimAnswer::Error(8, L"no templates"));
    documents.Search({}, list);
    // The list still held document 51 from the first search, so the failure has to clear it.
    EXPECT_TRUE(list.GetItems().empty());
    ASSERT_EQ(recorder_.Reports().size(), 1u) << "the search reports the server's error";
    EXPECT_EQ(recorder_.Reports()[0].message, L"no templates");
}

TEST_F(LibrarySheetTest, ImportSendsOneRowPerChosenFileAndAppliesTheUpdateGroup)
{
    const fs::path folder = home_.Path() / "chosen";
    fs::create_directories(folder);
    TestTemporaryHome::WriteFile(folder / "A.indl", "bytes of A");
    // Random bytes can include zeros and line breaks, so a transfer that treated the file as text
    // would show up as a difference. They are read back here to have something to compare with.
    TestTemporaryHome::WriteFile(folder / "B.old.indl", server_call_test::RandomBytes(3000));
    const std::string bytesOfB = server_call_test::ReadFile(folder / "B.old.indl");
    SimAnswer answer = SimAnswer::Data({});
    // An update group is three arrays. The items in the second one are those that reach
    // ItemsAdded; the other two stay empty here.
    answer.updateGroup = std::vector<SimValue>{
        SimValue::Array({}),
        SimValue::Array({LibraryRow(71, L"A", 0).ToValue(), LibraryRow(72, L"B.old", 0).ToValue()}),
        SimValue::Array({})};
    server_.SetAnswer(kImportLibraries, answer);

    // Created before the import and not passed to the sheet: the notifications reach it through
    // its base class, so it has to exist when the answer is applied.
    AddedItems views;
    fs::create_directories(folder / "folder.indl");
    // Two readable files, a path that does not exist and a folder whose name ends like a library
    // file.
    ChosenFilesLibrarySheet sheet({(folder / "A.indl").wstring(), (folder / "B.old.indl").wstring(),
                                   (folder / "gone.indl").wstring(), (folder / "folder.indl").wstring()});
    sheet.Import();

    const auto sent = server_.Journal().RequestsForCode(kImportLibraries);
    ASSERT_EQ(sent.size(), 1u);
    const SimValue& rows = sent[0].params->items.at(0);
    // Unreadable paths keep their rows, so the rows match the chosen paths one to one and in
    // order.
    ASSERT_EQ(rows.items.size(), 4u);
    std::vector<std::wstring> names;
    for (const SimValue& row : rows.items)
        names.push_back(row.items.at(1).text);
    // "B.old.indl" becomes "B.old", with both the folder path and the last extension removed.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"A", L"B.old", L"gone", L"folder"})) << "only the last extension is cut";
    EXPECT_EQ(rows.items[0].items.at(2).kind, SimValue::Kind::File);
    EXPECT_EQ(rows.items[1].items.at(2).kind, SimValue::Kind::File);
    EXPECT_NE(rows.items[2].items.at(2).kind, SimValue::Kind::File) << "the missing file's row goes without a file";
    EXPECT_NE(rows.items[3].items.at(2).kind, SimValue::Kind::File) << "so does a folder, which cannot be read";
    // Four rows but two attachments: a row without a file adds none, so an attachment's position
    // need not equal its row's position.
    ASSERT_EQ(sent[0].attachments.size(), 2u);
    EXPECT_EQ(sent[0].attachments[0].type, "LibraryFile");
    EXPECT_EQ(sent[0].attachments[0].bytes, "bytes of A");
    EXPECT_EQ(sent[0].attachments[1].bytes, bytesOfB);

    EXPECT_EQ(views.added, (std::vector<std::string>{"8:71:A", "8:72:B.old"})) << "the new libraries reach the views";
    EXPECT_TRUE(recorder_.Reports().empty());
}

TEST_F(LibrarySheetTest, ARefusedImportIsReportedAndItsUpdateGroupAppliedAndACancelledChoiceSendsNothing)
{
    ChosenFilesLibrarySheet cancelled({});
    // An empty choice ends the import before any request, and the count of 0 shows that not even
    // an empty one is sent.
    cancelled.Import();
    EXPECT_EQ(Count(kImportLibraries), 0);

    const fs::path file = home_.Path() / "C.indl";
    TestTemporaryHome::WriteFile(file, "c");
    SimAnswer refused = SimAnswer::Error(40, L"library exists");
    // The answer carries an error and an added library at once, so the test can tell whether the
    // error makes the client skip the update group.
    refused.updateGroup = std::vector<SimValue>{SimValue::Array({}), SimValue::Array({LibraryRow(81, L"C", 0).ToValue()}),
                                                SimValue::Array({})};
    server_.SetAnswer(kImportLibraries, refused);

    AddedItems views;
    ChosenFilesLibrarySheet sheet({file.wstring()});
    sheet.Import();

    // Still one request in total: the cancelled import added none, and the refused one is not
    // tried again.
    EXPECT_EQ(Count(kImportLibraries), 1);
    ASSERT_EQ(recorder_.Reports().size(), 1u);
    EXPECT_EQ(recorder_.Reports()[0].message, L"library exists");
    EXPECT_EQ(views.added, (std::vector<std::string>{"8:81:C"})) << "the update group is applied after a failure too";
}

} // namespace library_sheet_test
