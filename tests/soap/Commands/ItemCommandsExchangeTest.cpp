// Item, property and query commands against the simulated content server: the slots each sender
// fills (with the id lists and property values converted on the command), and the answers read back
// from the data slots where each command finds them.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "soap/Commands/ExchangeTable.h"
#include "soap/Commands/SCAssignTask.h"
#include "soap/Commands/SCCreateEI.h"
#include "soap/Commands/SCExecuteQuery.h"
#include "soap/Commands/SCGetDefAuxDataDocuments.h"
#include "soap/Commands/SCGetDefAuxDataEI.h"
#include "soap/Commands/SCGetDefAuxDataInstPub.h"
#include "soap/Commands/SCGetDefAuxDataLibraries.h"
#include "soap/Commands/SCGetEITypes.h"
#include "soap/Commands/SCGetEIs.h"
#include "soap/Commands/SCGetLibraries.h"
#include "soap/Commands/SCGetPossibleObjectFunction.h"
#include "soap/Commands/SCGetQueries.h"
#include "soap/Commands/SCGetQueryDef.h"
#include "soap/Commands/SCGetSchemas.h"
#include "soap/Commands/SCGetTemplates.h"
#include "soap/Commands/SCModifyContentSequence.h"
#include "soap/Commands/SCModifyPageOrder.h"
#include "soap/Commands/SCSetProperty.h"
#include "soap/Commands/SDDefAuxData.h"

namespace {

using namespace exchange_table;

// The tests check two things: that each command puts its values in the right slots and finds its
// results in the right data slots, and that ids and property values are converted properly on the
// way out. ItemExchanges collects the table rows, some written out and some made by the ChoiceList
// and AuxDataDefinitions templates, and the macro runs each through Run. ItemValueConversionTest
// covers the conversions: it scripts one answer, then sends the same command class many times
// through SentSlots and compares chosen slots with a table of cases.
SimAnswer WithUpdateGroup(SimAnswer answer, int kind, int id)
{
    answer.updateGroup = std::vector<SimValue>{A({Row(3, {{0, I(kind)}, {1, I(id)}})}), A({}), A({})};
    return answer;
}

// Checks that an update group arrived, not what it holds. The kind and id given to WithUpdateGroup
// are therefore not compared.
void ExpectUpdateGroup(const SoapCommand& command)
{
    EXPECT_NE(command.GetUpdateGroup(), nullptr);
}

/// A server object row: its kind, its id and a name.
SimValue ObjectRow(int kind, int id, const std::wstring& name)
{
    // Fields 3 to 5 stay empty. The kind in field 0 decides whether a server object can be made
    // from the row: the ExecuteQuery exchange has a kind for which the result is null.
    return Row(6, {{0, I(kind)}, {1, I(id)}, {2, S(name)}});
}

// Takes ownership of the object, which is destroyed on return. The ASSERT leaves only this helper
// when the pointer is null, which protects the two reads below but lets the calling test go on.
void ExpectObject(std::unique_ptr<SOBase> object, int kind, int id)
{
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetIntField0(), kind);
    EXPECT_EQ(object->GetIntField1(), id);
}

/// One choice condition of a property sheet (fields 0, 1, 4 and 5).
SDFilterParameter FilterCondition()
{
    SDFilterParameter condition;
    condition.SetIntField0(3);
    condition.SetIntField1(1);
    condition.SetStringField4(L"Ei.Type");
    condition.SetStringField5(L"101");
    return condition;
}

// The journal form of FilterCondition. The two must be changed together, since the choice-list
// rows send one and expect the other.
SimValue ConditionRow()
{
    return Row(SDFilterParameter::kFieldCount, {{0, I(3)}, {1, I(1)}, {4, S(L"Ei.Type")}, {5, S(L"101")}});
}

/// The three choice-list commands share their shape: conditions in, server objects in data slot 0 out.
template <class Command>
Exchange ChoiceList(const char* name, int code, int kind)
{
    // The read-back captures the kind by value because it runs long after this function has
    // returned. Checking the second object, with id 71, shows that the index is used.
    return Make<Command>(
        name, code, true,
        [](Command& c, const Folders&) {
            SDFilterParameter condition = FilterCondition();
            c.AddRecordParam0(condition);
        },
        Slots(1, {{0, A({ConditionRow()})}}),
        SimAnswer::Data({A({ObjectRow(kind, 70, L"first"), ObjectRow(kind, 71, L"second")})}),
        [kind](const Command& c, const Folders&) {
            EXPECT_EQ(c.GetResultCount0(), 2);
            ExpectObject(c.GetResultObject(1), kind, 71);
        });
}

/// The three auxiliary-data definition commands: no parameters, silent, SDDefAuxData rows out.
template <class Command>
Exchange AuxDataDefinitions(const char* name, int code)
{
    // With std::nullopt the request must have no mParams at all; an empty vector would demand a
    // parameter list with no slots. The false is the report flag.
    return Make<Command>(
        name, code, false, {}, std::nullopt,
        SimAnswer::Data({A({Row(SDDefAuxData::kFieldCount, {{0, I(12)}, {1, I(6)}, {2, S(L"Sección")}, {6, B(true)}})})}),
        [](const Command& c, const Folders&) {
            SDDefAuxData definition;
            ASSERT_TRUE(c.GetDefAuxData(0, definition));
            EXPECT_EQ(definition.GetIntField0(), 12);
            EXPECT_EQ(definition.GetStringField2(), L"Sección");
            EXPECT_TRUE(definition.GetBoolField6());
        });
}

// Several rows share a command code, such as 154, 207 and 76, with different answers. That works
// because each row runs as its own test and scripts its answer just before the call.
std::vector<Exchange> ItemExchanges()
{
    std::vector<Exchange> rows;

    rows.push_back(Make<SCSetProperty>(
        "SetProperty", 171, true,
        [](SCSetProperty& c, const Folders&) {
            c.SetIntParam0(5);
            c.AddIntParam1(301);
            c.AddIntParam1(302);
            c.SetPropertyKey("Page.Folio");
            // Only the text member is filled, because type 6 takes the value from there. The key
            // travels as a narrow CString in slot 2 and the value as a wide String in slot 3, and
            // the comparison tells these kinds apart.
            SCSetProperty::Value folio;
            folio.text = L"12 bis";
            c.SetValue(6, folio);
        },
        Slots(4, {{0, I(5)}, {1, A({I(301), I(302)})}, {2, C("Page.Folio")}, {3, S(L"12 bis")}}),
        WithUpdateGroup(SimAnswer::Data({}), 5, 301), [](const SCSetProperty& c, const Folders&) { ExpectUpdateGroup(c); }));

    // The request has 16 slots, of which 11 are set. Slots 0, 5, 6, 9 and 15 must stay empty,
    // while the false given to parameter 10 must arrive as a Bool.
    rows.push_back(Make<SCCreateEI>(
        "CreateEI", 75, true,
        [](SCCreateEI& c, const Folders&) {
            c.SetStringParam1(L"Crónica");
            c.SetIntParam2(17);
            c.SetIntParam3(4);
            c.SetIntParam4(900);
            c.SetIntParam7(301);
            c.SetIntParam8(102);
            c.SetBoolParam10(false);
            c.SetBoolParam11(true);
            c.SetBoolParam12(true);
            c.SetBoolParam13(true);
            c.SetIntParam14(1);
        },
        Slots(16, {{1, S(L"Crónica")},
                   {2, I(17)},
                   {3, I(4)},
                   {4, I(900)},
                   {7, I(301)},
                   {8, I(102)},
                   {10, B(false)},
                   {11, B(true)},
                   {12, B(true)},
                   {13, B(true)},
                   {14, I(1)}}),
        SimAnswer::Data({I(7001), E(), E(), I(88)}),
        [](const SCCreateEI& c, const Folders&) {
            EXPECT_EQ(c.GetResultInt0(), 7001);
            EXPECT_EQ(c.GetResultInt3(), 88);
            // This value does not come from the answer: it is the 102 that the fill stored in
            // parameter 8, still readable on the command after the call.
            EXPECT_EQ(c.GetSentType(), 102);
        }));

    // The fill sets three parameters, but the request is four slots wide, so slot 3 must be there
    // and empty.
    rows.push_back(Make<SCModifyContentSequence>(
        "ModifyContentSequence", 60, true,
        [](SCModifyContentSequence& c, const Folders&) {
            c.SetIntParam0(6);
            c.SetIntParam1(7001);
            c.SetIntParam2(7003);
        },
        Slots(4, {{0, I(6)}, {1, I(7001)}, {2, I(7003)}}), WithUpdateGroup(SimAnswer::Data({}), 6, 7001),
        [](const SCModifyContentSequence& c, const Folders&) { ExpectUpdateGroup(c); }));

    rows.push_back(Make<SCModifyPageOrder>(
        "ModifyPageOrder", 207, true,
        [](SCModifyPageOrder& c, const Folders&) {
            // The list of slot 2 is filled before slots 0 and 1. The order of the calls must not
            // matter, since the parameter number fixes the position in the request.
            c.AddIntParam2(303);
            c.AddIntParam2(304);
            c.SetIntParam0(300);
            c.SetIntParam1(305);
        },
        Slots(3, {{0, I(300)}, {1, I(305)}, {2, A({I(303), I(304)})}}), WithUpdateGroup(SimAnswer::Data({}), 5, 303)));

    // Parameters 0 and 1 are left out and must show as empty slots, not as Int 0.
    rows.push_back(Make<SCModifyPageOrder>(
        "ModifyPageOrderToTheStart", 207, true, [](SCModifyPageOrder& c, const Folders&) { c.AddIntParam2(303); },
        Slots(3, {{2, A({I(303)})}}), SimAnswer::Data({})));

    rows.push_back(Make<SCAssignTask>(
        "AssignTask", 130, true,
        [](SCAssignTask& c, const Folders&) {
            c.SetIntParam0(55);
            c.SetIntParam1(18);
        },
        Slots(2, {{0, I(55)}, {1, I(18)}}), SimAnswer::Data({B(true)}),
        [](const SCAssignTask& c, const Folders&) { EXPECT_TRUE(c.GetResultBool0()) << "refused: pages checked out"; }));

    rows.push_back(Make<SCGetQueries>(
        "GetQueries", 6, true,
        [](SCGetQueries& c, const Folders&) {
            c.SetIntParam0(17);
            c.SetBoolParam1(false);
            // The list keeps the order of the calls, 6 before 4; a sorted list would not match.
            // Slot 3 is not set and stays empty.
            c.AddIntParam2(6);
            c.AddIntParam2(4);
        },
        Slots(4, {{0, I(17)}, {1, B(false)}, {2, A({I(6), I(4)})}}),
        SimAnswer::Data({A({Row(10, {{0, I(12)}, {1, S(L"Mis notas")}, {2, I(6)}, {7, B(true)}})})}),
        [](const SCGetQueries& c, const Folders&) {
            SDQuery query;
            ASSERT_TRUE(c.GetQuery(0, query));
            EXPECT_EQ(query.GetIntField0(), 12);
            EXPECT_EQ(query.GetStringField1(), L"Mis notas");
            EXPECT_EQ(query.GetIntField2(), 6);
            EXPECT_TRUE(query.GetBoolField7());
        }));

    // This answer and the next are opposites: here slot 1, the definition lines, is empty and slot
    // 2 holds two parameters; there slot 1 holds one line and slot 2 is empty. In both, the count
    // of an empty slot must read as 0.
    rows.push_back(Make<SCGetQueryDef>(
        "GetQueryDefOfADirectQuery", 154, true, [](SCGetQueryDef& c, const Folders&) { c.SetIntParam0(12); },
        Slots(1, {{0, I(12)}}),
        SimAnswer::Data({I(1), E(), A({Row(5, {{0, I(1)}, {1, S(L"Desde")}, {2, I(4)}}), Row(5, {{0, I(2)}, {1, S(L"Hasta")}, {2, I(4)}})}),
                         I(6), I(50), S(L"select …")}),
        [](const SCGetQueryDef& c, const Folders&) {
            EXPECT_EQ(c.GetResultInt0(), 1);
            EXPECT_EQ(c.GetDefLineCount(), 0);
            ASSERT_EQ(c.GetResultCount2(), 2);
            SDDirectQueryParameter parameter;
            ASSERT_TRUE(c.GetParameter(1, parameter));
            EXPECT_EQ(parameter.GetStringField1(), L"Hasta");
            EXPECT_EQ(c.GetResultInt3(), 6);
            EXPECT_EQ(c.GetResultInt4(), 50);
            EXPECT_EQ(c.GetResultString5(), L"select …");
        }));

    rows.push_back(Make<SCGetQueryDef>(
        "GetQueryDefWithLines", 154, true, [](SCGetQueryDef& c, const Folders&) { c.SetIntParam0(13); },
        Slots(1, {{0, I(13)}}),
        SimAnswer::Data({I(2), A({Row(10, {{0, I(1)}, {2, S(L"Ei.Stage")}, {3, I(6)}, {4, I(7)}})}), E(), E(), E(), S(L"")}),
        [](const SCGetQueryDef& c, const Folders&) {
            EXPECT_EQ(c.GetResultInt0(), 2);
            ASSERT_EQ(c.GetDefLineCount(), 1);
            SDQueryDefLine line;
            ASSERT_TRUE(c.GetDefLine(0, line));
            EXPECT_EQ(line.GetStringField2(), L"Ei.Stage");
            EXPECT_EQ(line.GetIntField3(), 6);
            EXPECT_EQ(line.GetIntField4(), 7);
            // Data slot 2 is empty, not an empty array, and the count must still be 0.
            EXPECT_EQ(c.GetResultCount2(), 0);
        }));

    // The fill sets its parameters out of order, and the request must still show them by number.
    // Slot 5 stays empty because no page ids are given; slots 3 and 4 both come from the one
    // SetSelectedItems call.
    rows.push_back(Make<SCExecuteQuery>(
        "ExecuteQuery", 267, true,
        [](SCExecuteQuery& c, const Folders&) {
            c.SetIntParam0(12);
            c.SetBoolParam9(false);
            // A 0 that was set must arrive as Int 0, unlike slot 5, which was never set and is
            // empty.
            c.SetIntParam6(0);
            c.SetIntParam7(50);
            c.SetBoolParam8(true);
            SDQueryParameter value;
            // The date goes out as plain text in field 1 of a two-field row, and field 0 stays
            // empty.
            value.SetStringField1(L"2026-12-14");
            c.AddParameter(value);
            c.SetStringParam1(L"4711");
            c.SetStringParam2(L"900");
            c.SetSelectedItems({7001, 7002}, 6);
        },
        Slots(11, {{0, I(12)},
                   {1, S(L"4711")},
                   {2, S(L"900")},
                   {3, S(L"(7001,7002)")},
                   {4, I(6)},
                   {6, I(0)},
                   {7, I(50)},
                   {8, B(true)},
                   {9, B(false)},
                   {10, A({Row(2, {{1, S(L"2026-12-14")}})})}}),
        SimAnswer::Data({A({Row(4, {{0, I(7001)}}), Row(4, {{0, I(16)}})}), I(120),
                         A({ObjectRow(6, 7001, L"Crónica"), ObjectRow(11, 3, L"no class"), ObjectRow(16, 501, L"Portada")})}),
        [](const SCExecuteQuery& c, const Folders&) {
            // The 120 is a number of its own in data slot 1. It matches neither the two rows of
            // slot 0 nor the three objects of slot 2, so a getter that counted rows would be
            // noticed.
            EXPECT_EQ(c.GetResultInt1(), 120) << "total rows for the pager";
            SDObject object;
            // GetObject reads the rows of data slot 0, whereas GetResultObject builds objects from
            // slot 2. Index 1 gives kind 16 in the first list and kind 11 in the second.
            ASSERT_TRUE(c.GetObject(1, object));
            EXPECT_EQ(object.GetIntField0(), 16);
            ASSERT_EQ(c.GetResultCount2(), 3);
            ExpectObject(c.GetResultObject(0), 6, 7001);
            // The row of kind 11 gives a null pointer but keeps its place: the count is still 3
            // and the binary 501 is still at index 2. Callers must therefore check each object for
            // null.
            EXPECT_EQ(c.GetResultObject(1), nullptr) << "a kind without a server object class";
            ExpectObject(c.GetResultObject(2), 16, 501);
        }));

    rows.push_back(Make<SCGetPossibleObjectFunction>(
        "GetPossibleObjectFunction", 260, true, {}, std::nullopt,
        SimAnswer::Data({A({Row(3, {{0, I(3)}, {1, S(L"Deportes")}})})}),
        [](const SCGetPossibleObjectFunction& c, const Folders&) {
            SDObjFunc function;
            ASSERT_TRUE(c.GetObjFunc(0, function));
            EXPECT_EQ(function.GetIntField0(), 3);
            EXPECT_EQ(function.GetStringField1(), L"Deportes");
        }));

    // Each command gets a kind of its own, 6, 8 or 7, so the read-back also shows that objects of
    // each of these kinds can be made.
    rows.push_back(ChoiceList<SCGetEIs>("GetEIs", 221, 6));
    rows.push_back(ChoiceList<SCGetLibraries>("GetLibraries", 159, 8));
    rows.push_back(ChoiceList<SCGetTemplates>("GetTemplates", 173, 7));
    rows.push_back(AuxDataDefinitions<SCGetDefAuxDataEI>("GetDefAuxDataEI", 222));
    rows.push_back(AuxDataDefinitions<SCGetDefAuxDataLibraries>("GetDefAuxDataLibraries", 163));
    rows.push_back(AuxDataDefinitions<SCGetDefAuxDataDocuments>("GetDefAuxDataDocuments", 174));

    // This command does not fit the AuxDataDefinitions template: it sends an id, passes true as
    // the report flag and gets a flat answer instead of rows. Four items in a row describe one
    // field, in the order id, type, name and list id.
    rows.push_back(Make<SCGetDefAuxDataInstPub>(
        "GetDefAuxDataInstPubNineItems", 19, true, [](SCGetDefAuxDataInstPub& c, const Folders&) { c.SetInstPubId(900); },
        Slots(1, {{0, I(900)}}),
        SimAnswer::Data({I(1), I(4), S(L"Cierre"), I(0), I(2), I(7), S(L"Sección"), I(33), I(3)}),
        [](const SCGetDefAuxDataInstPub& c, const Folders&) {
            ASSERT_EQ(c.GetFieldCount(), 2) << "9 items make two whole groups";
            int id = 0;
            int type = 0;
            int listId = 0;
            std::wstring name;
            // Field 1 starts at item 4, so it reads 2, 7, "Sección" and 33. The ninth item is left
            // over and must not count as a third field.
            c.GetField(1, id, type, name, listId);
            EXPECT_EQ(id, 2);
            EXPECT_EQ(type, 7);
            EXPECT_EQ(name, L"Sección");
            EXPECT_EQ(listId, 33);
        }));

    rows.push_back(Make<SCGetSchemas>(
        "GetSchemas", 76, true,
        [](SCGetSchemas& c, const Folders&) {
            c.SetIntParam0(102);
            c.SetIntParam1(17);
        },
        Slots(2, {{0, I(102)}, {1, I(17)}}),
        SimAnswer::Data({A({Row(5, {{0, I(3)}, {1, S(L"noticia.xsd")}}), Row(5, {{0, I(4)}, {1, S(L"breve.xsd")}})}), I(4)}),
        [](const SCGetSchemas& c, const Folders&) {
            SDSchema schema;
            ASSERT_TRUE(c.GetSchema(1, schema));
            EXPECT_EQ(schema.GetStringField1(), L"breve.xsd");
            // The default comes from data slot 1, behind the array of schemas. That it equals the
            // id of the second schema is the server's choice in this script.
            EXPECT_EQ(c.GetDefaultSchemaId(), 4);
        }));

    rows.push_back(Make<SCGetSchemas>(
        "GetSchemasWithoutDefault", 76, true,
        [](SCGetSchemas& c, const Folders&) {
            c.SetIntParam0(-1);
            c.SetIntParam1(0);
        },
        Slots(2, {{0, I(-1)}, {1, I(0)}}), SimAnswer::Data({A({Row(5, {{0, I(3)}, {1, S(L"noticia.xsd")}})})}),
        [](const SCGetSchemas& c, const Folders&) { EXPECT_EQ(c.GetDefaultSchemaId(), -1); }));

    // The rows lie directly in the data slots, not inside an array in slot 0 as in most answers
    // here. The flat count is therefore the number of data slots, 3, and includes the plain 9 at
    // the end.
    rows.push_back(Make<SCGetEITypes>(
        "GetEITypes", 77, true, {}, std::nullopt,
        SimAnswer::Data({Row(5, {{0, I(100)}, {1, S(L"Sistema")}}), Row(5, {{0, I(101)}, {1, S(L"Noticia")}}), I(9)}),
        [](const SCGetEITypes& c, const Folders&) {
            EXPECT_EQ(c.GetFlatCount(), 3);
            SDEIType type;
            ASSERT_TRUE(c.GetType(1, type));
            EXPECT_EQ(type.GetIntField0(), 101);
            EXPECT_EQ(type.GetStringField1(), L"Noticia");
            // Index 2 is within the flat count but holds an Int. A caller that loops up to
            // GetFlatCount must check the result of GetType for each item.
            EXPECT_FALSE(c.GetType(2, type)) << "an item that is not a row";
        }));

    return rows;
}

EXCHANGE_TABLE_TEST(ItemExchangeTest, ItemExchanges);

/// Sends one command and returns the slots the server saw.
template <class Command, class Fill>
std::vector<SimValue> SentSlots(SimulatedServer& server, Fill fill)
{
    // Empties the journal so that the check for exactly one request concerns this call alone. The
    // caller must have scripted an answer for the command's code beforehand.
    server.Journal().Clear();
    ZelServerCall call;
    Command command;
    fill(command);
    EXPECT_TRUE(call.Execute(command, nullptr, true));
    const std::vector<SimRequest> requests = server.Journal().Requests();
    // Returns an empty list when there is not exactly one request or it has no parameters. Callers
    // must therefore assert the size before they index the result.
    if (requests.size() != 1 || !requests[0].params)
        return {};
    return requests[0].params->items;
}

class ItemValueConversionTest : public ExchangeTableTest
{
};

// The inputs are the selected ids, their kind and the page ids; the last three members are the
// values expected in slots 3, 4 and 5, with E() for a slot that must be empty.
struct IdListRow
{
    const char* name;
    std::vector<int> selected;
    int kind;
    std::vector<int> pages;
    SimValue slot3;
    SimValue slot4;
    SimValue slot5;
};

/// The selection and the document's pages become the id-list texts of slots 3 and 5 and the kind of
/// slot 4.
TEST_F(ItemValueConversionTest, ExecuteQueryFormatsItsIdLists)
{
    // One id is written bare, several are put in brackets with commas, a minus sign is kept and
    // 1000000 has no digit grouping. An empty selection leaves slots 3 and 4 empty although kind 6
    // was passed. As soon as there are pages, slot 4 must hold 5 instead of the kind passed, even
    // when items are selected too.
    const std::vector<IdListRow> rows = {
        {"none", {}, 6, {}, E(), E(), E()},
        {"one", {7001}, 6, {}, S(L"7001"), I(6), E()},
        {"two", {7001, -7002}, 6, {}, S(L"(7001,-7002)"), I(6), E()},
        {"three", {1000000, 2, 30}, 16, {}, S(L"(1000000,2,30)"), I(16), E()},
        {"pages only", {}, 6, {301, 302}, E(), I(5), S(L"(301,302)")},
        {"items and one page", {7001, 7002}, 6, {301}, S(L"(7001,7002)"), I(5), S(L"301")},
    };
    server_.SetAnswer(267, SimAnswer::Data({A({}), I(0), A({})}));
    for (const IdListRow& row : rows) {
        const std::vector<SimValue> slots = SentSlots<SCExecuteQuery>(server_, [&row](SCExecuteQuery& c) {
            c.SetIntParam0(12);
            c.SetSelectedItems(row.selected, row.kind);
            // Called for each row, also with an empty list. An empty list must leave slot 4 alone:
            // the case "one" still expects kind 6 there.
            c.SetPageIds(row.pages);
        });
        // Ends the test if the slots are missing, since the checks below index up to slot 5.
        ASSERT_EQ(slots.size(), 11u) << row.name;
        EXPECT_TRUE(slots[3] == row.slot3) << row.name;
        EXPECT_TRUE(slots[4] == row.slot4) << row.name;
        EXPECT_TRUE(slots[5] == row.slot5) << row.name;
    }
}

// One case: the type number passed to SetValue and the value that must appear in slot 3.
struct PropertyRow
{
    const char* name;
    int type;
    SimValue sent;
};

/// The property's type picks the value's kind in slot 3.
TEST_F(ItemValueConversionTest, SetPropertySendsTheValueInTheKindOfItsType)
{
    // All five members hold different values, so slot 3 shows which one the type picked. With a
    // single member filled, a wrong choice could go unnoticed.
    const SCSetProperty::Value value{.text = L"Página 3", .date = "2026-12-14", .integer = 42, .decimal = 2.5, .flag = true};
    // Types 2, 7 and 8 send the integer, 3 the decimal and 4 the date. Type 5 sends the flag as
    // Int 1, not as a Bool. The other numbers here, 1, 6, 9, 10 and the unknown 77, send the text.
    const std::vector<PropertyRow> rows = {
        {"integer", 2, I(42)},        {"decimal", 3, D(2.5)},     {"date", 4, SimValue::Date("2026-12-14")},
        {"bool", 5, I(1)},            {"text", 6, S(L"Página 3")}, {"list", 7, I(42)},
        {"colour", 8, I(42)},         {"type 1", 1, S(L"Página 3")}, {"type 9", 9, S(L"Página 3")},
        {"type 10", 10, S(L"Página 3")}, {"unknown", 77, S(L"Página 3")},
    };
    server_.SetAnswer(171, SimAnswer::Data({}));
    for (const PropertyRow& row : rows) {
        const std::vector<SimValue> slots = SentSlots<SCSetProperty>(server_, [&](SCSetProperty& c) {
            c.SetIntParam0(6);
            c.AddIntParam1(7001);
            c.SetPropertyKey("Ei.Field");
            c.SetValue(row.type, value);
        });
        ASSERT_EQ(slots.size(), 4u) << row.name;
        EXPECT_TRUE(slots[3] == row.sent) << row.name;
    }

    // Sends the other state of the flag without an object kind, ids or key. The request must still
    // be four slots wide, with the value in slot 3.
    const std::vector<SimValue> off = SentSlots<SCSetProperty>(server_, [](SCSetProperty& c) {
        SCSetProperty::Value cleared;
        cleared.flag = false;
        c.SetValue(5, cleared);
    });
    ASSERT_EQ(off.size(), 4u);
    EXPECT_TRUE(off[3] == I(0)) << "false travels as int 0";
}

/// An auxiliary-data property sends an SDPropAuxData row of its definition id and its typed value.
TEST_F(ItemValueConversionTest, SetPropertySendsAuxiliaryDataAsARecord)
{
    server_.SetAnswer(171, SimAnswer::Data({}));
    // The typed values live on the stack and the table below holds pointers to them, so they must
    // be declared before it and outlast the loop.
    xsd__boolean_ flag;
    flag.__item = true;
    xsd__string_ text;
    text.__item = L"Madrid";
    // The null pointer is a case of its own: the record must still be sent, with the definition id
    // and an empty value field.
    const std::vector<std::pair<const xsd__anyType*, SimValue>> rows = {
        {&flag, B(true)}, {&text, S(L"Madrid")}, {nullptr, E()}};
    for (const auto& [typed, sent] : rows) {
        // The capture makes a copy under the same name because C++17 does not let a lambda capture
        // a structured binding directly.
        const std::vector<SimValue> slots = SentSlots<SCSetProperty>(server_, [typed = typed](SCSetProperty& c) {
            c.SetIntParam0(6);
            c.AddIntParam1(7001);
            c.SetPropertyKey("Ei.AuxData12");
            c.SetAuxDataValue(12, typed);
        });
        ASSERT_EQ(slots.size(), 4u);
        // The slot holds a two-field row: the id 12 and the typed value. The flag stays a Bool
        // here, {12, true}, whereas SetValue with type 5 turns it into an Int.
        EXPECT_TRUE(slots[3] == A({I(12), sent}));
    }
}

} // namespace
