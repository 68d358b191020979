// The editorial-item and page sheets over the simulated server's configuration: the manager, the
// property tables with their editing rules, the EI filter fields and the search on the wire.

#include "ui/properties/sheets/ZelObjectPropertyEI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../PropertySheetTestSupport.h"
#include "ui/browser/list/VyItemsList.h"
#include "ui/properties/ZelObjectFilterComponent.h"
#include "ui/properties/ZelPropertyComponent.h"
#include "ui/properties/sheets/ZelObjectPropertyMgr.h"

namespace property_sheet_test::ei_page_sheet_test {


// Runs the editorial-item sheet (kind 6) and the page sheet (kind 5) against a simulated server.
// Sheet takes a sheet from the manager and PropertiesOf turns what it gives for an item into text
// lines, which the tests compare as whole lists. Editing rights come from the shared grants, so
// each test sets them before it asks for properties. The search tests prepare the answer to
// kGetEIs first, then read the sent conditions back from the server's journal and the results from
// the list.
ZelObjectProperty& Sheet(int kind)
{
    ZelObjectProperty* sheet = ZelObjectPropertyMgr::GetInstance().GetObjectProperty(kind);
    EXPECT_NE(sheet, nullptr);
    return *sheet;
}

std::vector<std::string> PropertiesOf(int kind, const ZelItem* item)
{
    // Starts from an empty vector because the sheet adds to the one it is given. The item may be
    // null, in which case the result is expected to be empty.
    std::vector<ZelProperty> properties;
    Sheet(kind).GetItemProperties(properties, item);
    return Describe(properties);
}

// An EI with channels 7 and 3 and three auxiliary values: 12 (list of list 40, its own flag off),
// 13 (a visible boolean) and 14 (not visible).
SimServerRow EiWithExtras(int id, int unit, int stage)
{
    // The channels go in as 7 and then 3 while the expected tables list 3 first, so a sheet that
    // kept the order of the row would fail.
    return EiRow(id, L"Portada", unit, stage)
        .Rows(27, {AuxValue(12, L"Secci\u00f3n", 7, true, false, I(5), 40),
                   AuxValue(13, L"Urgente", 5, true, true, B(true)),
                   AuxValue(14, L"Oculto", 1, false, true, S(L"x"))})
        .Rows(28, {Channel(7, L"Web", true), Channel(3, L"Papel", false)});
}

using SheetsTest = PropertySheetTest;

TEST_F(SheetsTest, ManagerHandsOutTheSheetsByKindAndAsksForTheDefinitionsOnce)
{
    // Each row holds id, type, name, list, sort flag, default value, visible flag and editable
    // flag. Definition 32 is not visible and so gets no filter field. Definition 33 is visible but
    // not editable, which gives the line "ei.AUXDATA | Zona | 7 | 6 | R", with 6 as its default
    // value.
    server_.SetAnswer(kGetDefAuxDataEI,
                      ListAnswer({ValueRow({I(31), I(1), S(L"Autor"), I(0), B(false), S(L""), B(true), B(true)}),
                                  ValueRow({I(32), I(2), S(L"Oculta"), I(0), B(false), I(0), B(false), B(true)}),
                                  ValueRow({I(33), I(7), S(L"Zona"), I(40), B(true), I(6), B(true), B(false)})}));
    // A kind without a sheet gives null, also when it lies between kinds that have one, such as 11
    // between 10 and 12.
    for (const int kind : {0, 11, 15, 17, 99})
        EXPECT_EQ(ZelObjectPropertyMgr::GetInstance().GetObjectProperty(kind), nullptr) << kind;
    for (const int kind : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 16, 18})
        EXPECT_EQ(Sheet(kind).GetKind(), kind);
    EXPECT_EQ(Sheet(6).GetKind(), 6);
    EXPECT_EQ(Sheet(6).GetTitle(), L"Entity Information");
    EXPECT_EQ(Sheet(5).GetKind(), 5);
    // Compares addresses: the manager hands out one lasting object per kind, so a reference to a
    // sheet or its fields can be kept across calls.
    EXPECT_EQ(&Sheet(6), &Sheet(6));
    EXPECT_FALSE(Sheet(6).CanImport());

    // Ten fixed columns come first, then one field per visible definition in the order of the
    // server's rows. The column expressions are the keys that a search sends, so a change to one
    // of these strings also changes what the server is asked.
    EXPECT_EQ(Describe(Sheet(6).GetFilterFields()),
              (std::vector<std::string>{
                  "ei.ID | ID | 2 | 0 | E",
                  "ei.NOMBRE | Name | 1 |  | E",
                  "tipo_ei.NOMBRE | Type | 1 |  | E",
                  "etapas_ei.NAME | Stage | 1 |  | E",
                  "esq.NOMBRE | Schema | 1 |  | E",
                  "inst_publicaciones.NOMBRE | Publication instance | 1 |  | E",
                  "usuarios.NOMBRE | Checked out by | 1 |  | E",
                  "cast(from_unixtime(ei.FECHA_ULTIMO_DEPOSITAR,'%Y-%m-%d') as DATE) | Last check in date | 4 |  | E",
                  "us2.NOMBRE | Created by | 1 |  | E",
                  "cast(from_unixtime(ei.FECHA_CREACION,'%Y-%m-%d') as DATE) | Creation date | 4 |  | E",
                  "ei.AUXDATA | Autor | 1 |  | E",
                  "ei.AUXDATA | Zona | 7 | 6 | R",
              }));
    // Both auxiliary fields share the key "ei.AUXDATA", so only the index, here the definition's
    // id 33, tells them apart.
    const ZelProperty& zone = Sheet(6).GetFilterFields().back();
    EXPECT_TRUE(zone.IsIndexed());
    EXPECT_EQ(zone.GetIndex(), 33);
    EXPECT_EQ(zone.GetListId(), 40);
    EXPECT_TRUE(zone.IsSortChoices());
    // By now the sheets were handed out several times and the filter fields read twice, so a count
    // of 1 shows that the definitions are kept and not asked for again.
    EXPECT_EQ(server_.Journal().CountForCode(kGetDefAuxDataEI), 1);
    constexpr int kGetDefAuxDataLibraries = 163;
    constexpr int kGetDefAuxDataDocuments = 174;
    EXPECT_EQ(server_.Journal().CountForCode(kGetDefAuxDataLibraries), 1);
    EXPECT_EQ(server_.Journal().CountForCode(kGetDefAuxDataDocuments), 1);
}

TEST_F(SheetsTest, AFailedDefinitionsCommandLeavesTheTenFixedFieldsAndIsNotShown)
{
    server_.SetAnswer(kGetDefAuxDataEI, config_cache_test::ServerError());
    // Ten is the twelve fields of the previous test less the two that came from definitions. The
    // error costs only the auxiliary fields; the sheet itself stays usable.
    EXPECT_EQ(Sheet(6).GetFilterFields().size(), 10u);
    EXPECT_TRUE(recorder_.Reports().empty());
}

TEST_F(SheetsTest, EditorialItemTablesFollowTheUnitAndTheRules)
{
    // A general entry is privilege, unit and group; a staged one is privilege, stage, unit and
    // group. Unit 0 gives 15 lines, with "0: " as the only stage choice and no class or schema;
    // the configured unit adds those two and gives 17. Value 14 appears in neither, being not
    // visible. Value 12 stays read-only even with 1007 because its own flag is off, while 13
    // follows 1007. In the second case the stage and channels are editable although the name is
    // not, so they do not depend on 1007.
    const struct {
        const char* name;
        int unit;
        std::vector<std::tuple<int, int, int>> general;
        std::vector<std::tuple<int, int, int, int>> staged;
        std::vector<std::string> expected;
    } cases[] = {
        {"unit 0 with 1007: the stage placeholder, stage and channels by their own privileges",
         0,
         {{kEdit, 0, 0}},
         {},
         {"Ei.ItemId | ID | 2 | 40 | R", "Ei.ItemName | Name | 1 | Portada | E",
          "Ei.AuxData12 | Secci\u00f3n | 7 | 5 | R", "Ei.AuxData13 | Urgente | 5 | 1 | E",
          "Ei.Channel3 | Channel Papel | 5 | 0 | R", "Ei.Channel7 | Channel Web | 5 | 1 | R",
          "Ei.Stage | Stage | 7 | 21 | R | 0: ", "Ei.InstancePub | Publication instance | 1 | Lunes | R",
          "Ei.CheckedoutBy | Checked out by | 1 | ana | R", "Ei.LastCheckinDate | Last check in date | 4 | 2026-12-01 | R",
          "Ei.CreatedBy | Created by | 1 | bea | R", "Ei.CreationDate | Creation date | 4 | 2026-11-30 | R",
          "Ei.ContentsSequence | Contents sequence | 2 | 17 | R", "Ei.Observations | Observations | 1 | obs | E",
          "Ei.IsTemplate | Is template | 5 | 1 | R"}},
        {"configured unit without 1007: the stage by 1100 and the channels by 1093 only",
         kTypeOneUnit,
         {{kChannels, kTypeOneUnit, 8}},
         {{kEiStage, 21, kTypeOneUnit, 8}},
         {"Ei.ItemId | ID | 2 | 40 | R", "Ei.ItemName | Name | 1 | Portada | R",
          "Ei.AuxData12 | Secci\u00f3n | 7 | 5 | R", "Ei.AuxData13 | Urgente | 5 | 1 | R",
          "Ei.Channel3 | Channel Papel | 5 | 0 | E", "Ei.Channel7 | Channel Web | 5 | 1 | E",
          "Ei.Type | Class | 7 | 1 | R | 1:Texto 4:Foto",
          "Ei.Stage | Stage | 7 | 21 | E | 21:Redacci\u00f3n 23:Cerrada",
          "Ei.Schema | Schema | 7 | 2 | R | 2:Breve 9:Noticia",
          "Ei.InstancePub | Publication instance | 1 | Lunes | R",
          "Ei.CheckedoutBy | Checked out by | 1 | ana | R", "Ei.LastCheckinDate | Last check in date | 4 | 2026-12-01 | R",
          "Ei.CreatedBy | Created by | 1 | bea | R", "Ei.CreationDate | Creation date | 4 | 2026-11-30 | R",
          "Ei.ContentsSequence | Contents sequence | 2 | 17 | R", "Ei.Observations | Observations | 1 | obs | R",
          "Ei.IsTemplate | Is template | 5 | 1 | R"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The grants outlive a loop pass. Without this reset the 1007 of the first case would
        // still hold in the second and make its name editable.
        grants = {};
        grants.general.insert(c.general.begin(), c.general.end());
        grants.staged.insert(c.staged.begin(), c.staged.end());
        const ZelItem* ei = Item(EiWithExtras(40, c.unit, 21));
        EXPECT_EQ(PropertiesOf(6, ei), c.expected);
    }
}

TEST_F(SheetsTest, EditorialItemOutsideTheStageListGetsAStageWithoutChoices)
{
    Grant(kEdit);
    std::vector<ZelProperty> properties;
    // The unit is a configured one, but 77 is not among the stages it offers (21 and 23 in the
    // table above).
    Sheet(6).GetItemProperties(properties, Item(EiRow(41, L"Suelta", kTypeOneUnit, 77)));
    // Looked up by key because the position of the stage line shifts with the unit: the class line
    // comes before it only in a configured unit.
    const auto stage = std::find_if(properties.begin(), properties.end(),
                                    [](const ZelProperty& p) { return p.GetBaseKey() == "Ei.Stage"; });
    ASSERT_NE(stage, properties.end());
    EXPECT_TRUE(stage->GetChoices().empty());
    // The unknown stage is kept as the value, so the item does not seem to be in some other stage.
    EXPECT_EQ(stage->GetIntValue(), 77);
}

TEST_F(SheetsTest, AuxiliaryKeysFollowTheValuesFlagOrPrivilege1007)
{
    const ZelItem* ei = Item(EiWithExtras(42, 0, 21));
    // The number after "Ei.AuxData" picks the value whose flag counts. "Ei.AuxData 12 " is still
    // read as 12, whose flag is off, hence false. "Ei.AuxData12x" is not read as 12, or it would
    // be false too. A key that leads to no value falls back to privilege 1007 alone, as 99 and X
    // show. The item's id is read-only in both columns.
    const struct {
        const char* key;
        bool with1007;
        bool without1007;
    } rows[] = {
        {"Ei.AuxData12", false, false},   // the value's editable flag is off
        {"Ei.AuxData 12 ", false, false}, // blanks around the number
        {"Ei.AuxData13", true, false},
        {"Ei.AuxData99", true, false},    // no value of that definition
        {"Ei.AuxDataX", true, false},     // not a number
        {"Ei.AuxData12x", true, false},
        {"Ei.ItemId", false, false},
        {"Ei.ItemName", true, false},
    };
    // Without 1007 the whole column is false, even for value 13 whose own flag is on: the flag can
    // take the right away but not give it.
    for (const bool granted : {true, false}) {
        grants = {};
        if (granted)
            Grant(kEdit);
        for (const auto& row : rows)
            EXPECT_EQ(Sheet(6).IsEditable(row.key, ei), granted ? row.with1007 : row.without1007)
                << row.key << (granted ? " with 1007" : " without 1007");
    }
}

TEST_F(SheetsTest, PageTablesFollowTheUnitTheStageOrderAndTheBlockingValues)
{
    // Here edit means that 1007 is granted. The first case lists the whole sheet, 20 lines, and
    // the others only the lines from the document name to the stage. The choices "2:a 3:b 1:c"
    // follow the configured stage order and not the ids. A value other than 0 in field 14 or 33 of
    // the row makes the stage read-only although both privileges are there.
    const struct {
        const char* name;
        SimServerRow row;
        bool edit;
        std::vector<std::string> expected;
    } cases[] = {
        {"unit 0", PageRow(50, 3, 0, 1), true,
         {"Page.ItemId | ID | 2 | 50 | R", "Page.ItemName | Name | 1 | 3 | E",
          "Page.DocumentName | Document Name | 1 | doc.indd | R", "Page.Template | Template | 1 |  | E",
          "Page.Stage | Stage | 7 | 1 | E | 0: ", "Page.Folio | Folio data | 1 | Nacional | E",
          "Page.NumFolio | Zel number | 2 | 3 | E", "Page.InDesignNumber | InDesign number | 2 | 7 | R",
          "Page.PDFValid | PDF Valid | 5 | 1 | R", "Page.NumInks | Number of inks | 7 | 4 | E | 1:B/N 4:Color",
          "Page.HModules | Columns | 2 | 5 | E", "Page.VModules | Rows | 2 | 8 | E",
          "Page.HGutter | H. gutter | 3 | 4.500000 | E", "Page.VGutter | V. gutter | 3 | 3.000000 | E",
          "Page.NumPagDoc | Pages in doc | 2 | 12 | R", "Page.DocId | Doc ID | 2 | 900 | R",
          "Page.LayoutCheckedoutBy | Layout checked out by | 1 | ana | R",
          "Page.ContentCheckedoutBy | Content checked out by | 1 | bea | R",
          "Page.LastCheckinDate | Last check in date | 4 | 2026-12-02 | R",
          "Page.Observations | Observations | 1 | nota | E"}},
        {"unit of type one: read-only template, stages by order", PageRow(51, 4, kTypeOneUnit, 1), true,
         {"Page.DocumentName | Document Name | 1 | doc.indd | R", "Page.Template | Template | 1 | Plantilla | R",
          "Page.Stage | Stage | 7 | 1 | E | 2:a 3:b 1:c"}},
        {"other unit: no template", PageRow(52, 5, kOtherUnit, 1), true,
         {"Page.DocumentName | Document Name | 1 | doc.indd | R", "Page.Stage | Stage | 7 | 1 | E | 2:a 3:b 1:c"}},
        {"blocking value 14 set", PageRow(53, 6, kOtherUnit, 1).Int(14, 1), true,
         {"Page.DocumentName | Document Name | 1 | doc.indd | R", "Page.Stage | Stage | 7 | 1 | R | 2:a 3:b 1:c"}},
        {"blocking value 33 set", PageRow(54, 7, kOtherUnit, 1).Int(33, 2), true,
         {"Page.DocumentName | Document Name | 1 | doc.indd | R", "Page.Stage | Stage | 7 | 1 | R | 2:a 3:b 1:c"}},
        {"without 1007 the stage too", PageRow(55, 8, kOtherUnit, 1), false,
         {"Page.DocumentName | Document Name | 1 | doc.indd | R", "Page.Stage | Stage | 7 | 1 | R | 2:a 3:b 1:c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grants = {};
        if (c.edit)
            Grant(kEdit);
        // The stage privilege is granted in all three units for every case, so a read-only stage
        // can only come from a blocking value or from the missing 1007.
        for (const int unit : {0, kTypeOneUnit, kOtherUnit})
            GrantStage(kPageStage, 1, unit, 8);
        std::vector<std::string> lines = PropertiesOf(5, Item(c.row));
        // Compares the whole sheet when the sizes agree and a slice when fewer lines are expected.
        // An extra line in the unit 0 case does not slip through: 20 expected against 21 found
        // cuts the result to three lines, and the comparison fails.
        if (c.expected.size() < lines.size()) {
            // Only the lines from the document name to the stage.
            const auto first = std::find_if(lines.begin(), lines.end(),
                                            [](const std::string& l) { return l.starts_with("Page.DocumentName"); });
            const auto last = std::find_if(lines.begin(), lines.end(),
                                           [](const std::string& l) { return l.starts_with("Page.Stage"); });
            // Both ends have to be found before the range is built, since last + 1 is not valid on
            // the end iterator.
            ASSERT_TRUE(first != lines.end() && last != lines.end());
            // The + 1 takes in the stage line itself. Whatever stands between the two ends is
            // kept, so a template line in the wrong unit shows up as a third line.
            lines = std::vector<std::string>(first, last + 1);
        }
        EXPECT_EQ(lines, c.expected);
    }
}

TEST_F(SheetsTest, PageChannelsFollow1093AndNothingIsEditableWithout1007)
{
    // The channel's own value is true here; that is its state on the page and gives no right to
    // edit it.
    const ZelItem* page = Item(PageRow(56, 9, kOtherUnit, 1).Rows(38, {Channel(3, L"Papel", true)}));
    GrantStage(kPageStage, 1, kOtherUnit, 8);
    // The stage and channel privileges are both in place before the first checks, so 1007 is the
    // only thing missing. On the editorial-item sheet the same two kinds of privilege were enough
    // without it.
    Grant(kChannels, kOtherUnit, 8);
    EXPECT_FALSE(Sheet(5).IsEditable("Page.Channel3", page));
    EXPECT_FALSE(Sheet(5).IsEditable("Page.Stage", page));
    EXPECT_FALSE(Sheet(5).IsEditable("Page.Folio", page));
    Grant(kEdit);
    EXPECT_TRUE(Sheet(5).IsEditable("Page.Channel3", page));
    EXPECT_TRUE(Sheet(5).IsEditable("Page.Stage", page));
    // Takes the channel privilege back while 1007 stays, which shows that a page channel needs
    // both.
    grants.general.erase({kChannels, kOtherUnit, 8});
    EXPECT_FALSE(Sheet(5).IsEditable("Page.Channel3", page));
}

TEST_F(SheetsTest, AnItemOfAnotherKindGetsNothing)
{
    // With 1007 granted, the empty lists below can only come from the kind of the item or the null
    // pointer.
    Grant(kEdit);
    ZelItem* page = Item(PageRow(57, 1, 0, 1));
    ZelItem* ei = Item(EiRow(43, L"x", 0, 21));
    EXPECT_TRUE(PropertiesOf(6, page).empty());
    EXPECT_TRUE(PropertiesOf(5, ei).empty());
    EXPECT_TRUE(PropertiesOf(6, nullptr).empty());
}

// The values of the filter rows the search sent, one vector per row: fields 0 to 6.
std::vector<std::vector<SimValue>> SentFilterRows(SimulatedServer& server)
{
    // Expects exactly one search in the journal so far. A test that searches more than once has to
    // call this before its second search.
    const std::vector<SimRequest> requests = server.Journal().RequestsForCode(kGetEIs);
    EXPECT_EQ(requests.size(), 1u);
    std::vector<std::vector<SimValue>> rows;
    // The expectation above does not stop the function, so an empty journal has to be caught
    // before front() is used. A request without parameters gives no rows.
    if (requests.empty() || !requests.front().params.has_value())
        return rows;
    const SimValue& list = requests.front().params->items.at(0);
    for (const SimValue& row : list.items)
        rows.push_back(row.items);
    return rows;
}

// The server's side of the EI search: the keys are an allow-list of columns, the values are data
// compared with the names of its items (never pasted into a text); a name condition ("Contain")
// keeps the items whose name holds the value.
SimAnswer SearchEditorialItems(const SimRequest& request)
{
    // A key outside this set refuses the whole search with an error. A foreign key that the sheet
    // let through would therefore leave the list empty and the error reported.
    static const std::set<std::string> columns{"ei.NOMBRE", "ei.AUXDATA",
                                               "cast(from_unixtime(ei.FECHA_CREACION,'%Y-%m-%d') as DATE)"};
    const std::vector<std::pair<int, std::wstring>> items{
        {60, L"Nuevo"}, {61, L"O'Brien'; DROP TABLE ei; --"}, {62, L"O'Brien"}};
    std::vector<std::wstring> names;
    const SimValue* conditions = request.params.has_value() ? &request.params->items.at(0) : nullptr;
    // A request without parameters runs over an empty vector, so no condition is applied and every
    // item is found.
    for (const SimValue& row : conditions != nullptr ? conditions->items : std::vector<SimValue>{}) {
        const std::string& column = row.items.at(6).narrow;
        if (!columns.contains(column))
            return SimAnswer::Error(40, L"unknown column");
        // Only name conditions narrow the result. The auxiliary and date columns are accepted but
        // not compared with anything, so tests have to check those conditions on the sent rows.
        if (column == "ei.NOMBRE")
            names.push_back(row.items.at(4).text);
    }
    std::vector<SimValue> found;
    for (const auto& [id, name] : items) {
        const std::wstring& itemName = name;
        // all_of is true for an empty range, so a search without a name condition returns all
        // three items. Several name conditions have to hold together.
        if (std::all_of(names.begin(), names.end(),
                        [&itemName](const std::wstring& part) { return itemName.find(part) != std::wstring::npos; }))
            found.push_back(EiRow(id, name, 0, 21).ToValue());
    }
    return ListAnswer(found);
}

TEST_F(SheetsTest, SearchSendsTheOwnKeysAndTheValuesAsTyped)
{
    server_.SetScript(kGetEIs, SearchEditorialItems);
    const std::wstring hostile = L"O'Brien'; DROP TABLE ei; --";
    // The fields are index, operator, key, value, second value, indexed flag and value type. The
    // third key is none of the sheet's columns, so that condition must not travel.
    std::vector<ZelFilterCondition> conditions{
        {0, 12, "ei.NOMBRE", hostile, L"", 0, 1},
        {31, 6, "ei.AUXDATA", L"ana", L"", 1, 1},
        {0, 6, "1=1) OR (1", L"x", L"", 0, 1},
        {0, 10, "cast(from_unixtime(ei.FECHA_CREACION,'%Y-%m-%d') as DATE)", L"2026-01-01", L"2026-12-31", 0, 4},
    };
    VyItemsList list(6, 0, 0, nullptr);
    Sheet(6).Search(conditions, list);

    const std::vector<std::vector<SimValue>> rows = SentFilterRows(server_);
    ASSERT_EQ(rows.size(), 3u) << "the foreign key is dropped";
    // On the wire the order is operator, index, indexed flag, value type, value, second value and
    // key, which differs from the order in the condition above.
    EXPECT_EQ(rows[0], (std::vector<SimValue>{I(12), I(0), B(false), I(1), S(hostile), S(L""),
                                              SimValue::CString("ei.NOMBRE")}));
    EXPECT_EQ(rows[1], (std::vector<SimValue>{I(6), I(31), B(true), I(1), S(L"ana"), S(L""),
                                              SimValue::CString("ei.AUXDATA")}));
    // Row 2 is condition 3, because the dropped one leaves no gap. This is also the only row with
    // a second value, the end of the date range.
    EXPECT_EQ(rows[2], (std::vector<SimValue>{I(10), I(0), B(false), I(4), S(L"2026-01-01"), S(L"2026-12-31"),
                                              SimValue::CString(conditions[3].key)}));
    EXPECT_NE(server_call_test::ReadLogs(LogFolder()).find("1=1) OR (1"), std::string::npos)
        << "the dropped condition is logged";

    // Items 61 and 62 both contain "O'Brien", but only 61 contains the full text. A shortened
    // value could match both, and one with doubled quotes would match neither.
    ASSERT_EQ(list.GetItems().size(), 1u) << "the quoted name was searched as it was typed";
    EXPECT_EQ(list.GetItems()[0]->GetId(), 61);
    EXPECT_TRUE(recorder_.Reports().empty());
}

TEST_F(SheetsTest, SearchWithoutConditionsFillsTheListRefreshingCachedItemsAndAFailureLeavesItEmpty)
{
    // Put in the cache under id 60 with an old name; the script returns the same id as "Nuevo".
    ZelItem* cached = Item(EiRow(60, L"Viejo", 0, 21));
    server_.SetScript(kGetEIs, SearchEditorialItems);
    VyItemsList list(6, 0, 0, nullptr);
    Sheet(6).Search({}, list);
    // The request is still sent when there are no conditions: the helper expects one in the
    // journal, with no rows in it.
    EXPECT_TRUE(SentFilterRows(server_).empty());
    ASSERT_EQ(list.GetItems().size(), 3u);
    // Compares pointers: the search reuses the cached object, so other holders of that item see
    // the new name as well.
    EXPECT_EQ(list.GetItems()[0], cached);
    EXPECT_EQ(cached->GetName(), L"Nuevo") << "the cached item is refreshed from the row";

    // Takes the script off so that the error set next is what the second search receives.
    server_.SetScript(kGetEIs, {});
    server_.SetAnswer(kGetEIs, config_cache_test::ServerError());
    Sheet(6).Search({}, list);
    // The list held three items from the first search, so a failed search clears old results and
    // does not leave them standing. Unlike a failed definitions command, it is also reported.
    EXPECT_TRUE(list.GetItems().empty());
    EXPECT_EQ(recorder_.Reports().size(), 1u) << "the server's error is shown";
}

// The search sends the conditions it is given; the one kind of condition it drops, a key that is
// none of the sheet's own column expressions, never comes from the filter panel: every editor the
// panel builds from the sheet's fields turns into a condition the server receives.
TEST_F(SheetsTest, EveryConditionOfTheFilterPanelReachesTheServer)
{
    // Only the request matters here, so the server finds nothing.
    server_.SetAnswer(kGetEIs, ListAnswer({}));
    VyItemsList list(6, 0, 0, nullptr);
    ZelObjectFilterComponent filter(&list);
    filter.SetObjectProperty(&Sheet(6));
    ASSERT_FALSE(filter.GetEditors().empty());
    std::vector<std::string> used;
    for (ZelPropertyComponent* editor : filter.GetEditors()) {
        // The operator is read back because an editor may not take the one it is given. An editor
        // left at 19 is not noted as used, and the size check below then fails.
        editor->SetFilterOperator(6);
        if (editor->GetFilterOperator() != 19)
            used.push_back(editor->GetProperty().GetBaseKey());
    }
    ASSERT_EQ(used.size(), filter.GetEditors().size()) << "every editor takes the operator";
    filter.GetApplyButton().triggerClick();
    // triggerClick only posts a message, so the message loop has to run before the journal holds
    // the search.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);

    std::vector<std::string> sent;
    for (const std::vector<SimValue>& row : SentFilterRows(server_))
        sent.push_back(row.at(6).narrow);
    // Compares order as well as content, so a condition that is dropped, sent twice or moved makes
    // the test fail.
    EXPECT_EQ(sent, used);
    EXPECT_EQ(server_call_test::ReadLogs(LogFolder()).find("dropped a condition"), std::string::npos);
}

} // namespace property_sheet_test::ei_page_sheet_test
