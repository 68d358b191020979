// The global server lists against the simulated content server: the requests and when they are
// sent, what each record keeps of its row, reloads, per-key lists, failures and duplicate ids.

#include "session/ZelGlobalData.h"

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "session/ConfigCacheTestSupport.h"
#include "session/ZelServerCall.h"
#include "session/detail/ObjFuncTypeFromRow.h"
#include "soap/Commands/SCGetObjFuncTypes.h"

namespace {

using namespace config_cache_test;

// Command codes, used to set the simulated answer for a command and to find or count the requests
// that carried it. They must equal the codes the client sends, or an answer reaches no list and
// the counts stay at zero.
constexpr int kUsers = 32;
constexpr int kDepartments = 31;
constexpr int kObjFuncTypes = 147;
constexpr int kActions = 149;
constexpr int kDefAuxDataList = 155;
constexpr int kEITypes = 77;
constexpr int kObjFuncClass = 250;
constexpr int kTaskNames = 251;
constexpr int kDocNames = 252;
constexpr int kSchemas = 76;
constexpr int kCustomPI = 278;
constexpr int kBinaryFileTypes = 296;
constexpr int kBinaryStages = 297;
constexpr int kDummyLayouts = 302;

// Returns the one shared instance, so a list loaded by one call is still there for the next.
// Answers therefore have to be set before the first use of their list.
ZelGlobalData& Data()
{
    return ZelGlobalData::GetInstance();
}

// Builds a user row with the id at element 1, the login at 3 and the name at 4. The parameters
// come in the other order, name before login. Elements 0 and 2 hold filler that no getter should
// return.
SimValue UserRow(int id, std::wstring name, std::wstring login)
{
    return ValueRow({I(13), I(id), S(L"unused"), S(std::move(login)), S(std::move(name))});
}

using GlobalDataTest = ConfigCacheTest;

// Walks through the lists one at a time and compares the total number of requests after each, then
// checks the lists kept per key and the ones that can be reloaded.
TEST_F(GlobalDataTest, EachListIsAskedOnceAtFirstUseWithItsParameters)
{
    struct List
    {
        const char* name;
        int code;
        std::function<void()> use;
        // A request without slots differs from one with a single empty slot: the object-function
        // types must send the latter, so nullopt would not match there.
        std::optional<SimValue> params; // none: the request has no parameter slots
    };
    const List lists[] = {
        {"users", kUsers, [] { Data().GetUsers(); }, std::nullopt},
        {"departments", kDepartments, [] { Data().GetDepartments(); }, std::nullopt},
        {"object-function types", kObjFuncTypes, [] { Data().GetObjFuncTypeName(1); },
         ValueRow({SimValue::Empty()})},
        {"actions", kActions, [] { Data().GetActions(false); }, std::nullopt},
        {"EI types", kEITypes, [] { Data().GetEITypes(false); }, std::nullopt},
        {"object-function classes", kObjFuncClass, [] { Data().GetObjFuncClasses(); }, std::nullopt},
        {"task-name generators", kTaskNames, [] { Data().GetGeneratorsTaskName(); }, std::nullopt},
        {"document-name generators", kDocNames, [] { Data().GetGeneratorsDocName(); }, std::nullopt},
        {"schemas", kSchemas, [] { Data().GetSchemas(false); }, ValueRow({I(-1), I(0)})},
        {"custom processing instructions", kCustomPI, [] { Data().GetCustomPIData(); }, std::nullopt},
        {"binary file types", kBinaryFileTypes, [] { Data().GetBinaryFileTypes(); }, std::nullopt},
        {"dummy layouts", kDummyLayouts, [] { Data().GetDummyLayouts(); }, std::nullopt},
        {"binary stages", kBinaryStages, [] { Data().GetBinaryStageName(7, 1); }, ValueRow({I(7)})},
        {"auxiliary-data values", kDefAuxDataList, [] { Data().GetDefAuxDataList(9); }, ValueRow({I(9)})},
    };

    // Creates the instance without using a list, so a constructor that already read something
    // would show in the count below.
    Data();
    EXPECT_EQ(server_.Journal().CountForOperation("ExecCommand"), 0) << "nothing is read at start";
    int sent = 0;
    for (const List& list : lists) {
        SCOPED_TRACE(list.name);
        // The first call sends the request and the second has to be answered from the cache, so
        // the total grows by one, not two.
        list.use();
        list.use();
        ++sent;
        // This counts requests of every command, so a list that also fetched another one would
        // fail here, even though its own count were right.
        EXPECT_EQ(server_.Journal().CountForOperation("ExecCommand"), sent) << "one request, for this list";
        const std::vector<SimRequest> requests = RequestsFor(server_, list.code);
        // Stops the test before requests[0] is read from an empty vector.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].params, list.params);
    }

    // The per-key lists cost one request per key.
    Data().GetBinaryStages(8);
    // The loop above already asked for stages of 7 and auxiliary data of 9. Only the new keys 8
    // and 10 may send, which makes two requests for each code.
    Data().GetBinaryStages(7);
    Data().GetDefAuxDataList(10);
    Data().GetDefAuxDataList(9);
    EXPECT_EQ(Count(kBinaryStages), 2);
    EXPECT_EQ(Count(kDefAuxDataList), 2);
    // Index 1 is the second stage request, the one for key 8; index 0 was sent for key 7 in the
    // loop.
    EXPECT_EQ(*RequestsFor(server_, kBinaryStages).at(1).params, ValueRow({I(8)}));

    // The three reloadable lists: a reload sends again, a call without it does not.
    for (auto [code, use] : std::vector<std::pair<int, std::function<void(bool)>>>{
             {kActions, [](bool reload) { Data().GetActions(reload); }},
             {kEITypes, [](bool reload) { Data().GetEITypes(reload); }},
             {kSchemas, [](bool reload) { Data().GetSchemas(reload); }}}) {
        SCOPED_TRACE(code);
        // Each of these lists was requested once in the loop. The forced reload makes it 2, the
        // plain call leaves it at 2 and the next reload makes it 3.
        use(true);
        use(false);
        EXPECT_EQ(Count(code), 2);
        use(true);
        EXPECT_EQ(Count(code), 3);
    }
    const auto schemaRequests = RequestsFor(server_, kSchemas);
    for (const SimRequest& request : schemaRequests)
        EXPECT_EQ(*request.params, ValueRow({I(-1), I(0)})) << "every schema request carries -1 and 0";
    EXPECT_TRUE(reporter_.Reports().empty());
}

// Gives the elements of a row different values wherever it can, so a getter that reads the wrong
// index returns a visibly wrong value. All answers are set first, because each list is read on its
// first use.
TEST_F(GlobalDataTest, EveryRecordReadsItsOwnElements)
{
    server_.SetAnswer(
        kUsers, FlatAnswer({UserRow(5, L"Ana L\u00f3pez", L"alopez"), I(17), UserRow(6, L"Bea", L"bea")}));
    // The id is element 1 and the name element 3; elements 4 and 5 are id lists. The leading
    // string is no row and must not become a department, and the "x" inside the first list must
    // not become an id.
    server_.SetAnswer(kDepartments, FlatAnswer({S(L"not a row"),
                                                ValueRow({I(14), I(3), S(L"unused"), S(L"Deportes"),
                                                     ValueRow({I(41), I(42), S(L"x")}), ValueRow({I(51), I(52)})})}));
    // Element 4 holds pairs of ids. Two of them start with 30, so {30, 99} must lose against the
    // earlier {30, 31}.
    server_.SetAnswer(
        kActions, ListAnswer({ValueRow({I(1), S(L"Publicar"), S(L"texto"), I(3),
                                   ValueRow({ValueRow({I(30), I(31)}), ValueRow({I(40), I(41)}), ValueRow({I(30), I(99)})})})}));
    server_.SetAnswer(kEITypes, FlatAnswer({ValueRow({I(1), S(L"Texto"), I(2), B(true), B(false)}),
                                            ValueRow({I(4), S(L"Foto"), I(5), B(false), B(true)})}));
    server_.SetAnswer(kObjFuncClass, ListAnswer({ValueRow({I(1), S(L"Clase"), I(2)})}));
    server_.SetAnswer(kTaskNames, ListAnswer({ValueRow({I(1), S(L"Tarea"), S(L"patr\u00f3n"), B(true)})}));
    server_.SetAnswer(kDocNames, ListAnswer({ValueRow({I(1), S(L"Doc"), S(L"patr\u00f3n"), B(true), I(2)})}));
    server_.SetAnswer(kSchemas, ListAnswer({ValueRow({I(1), S(L"Esquema"), I(2), B(true), I(4)})}));
    server_.SetAnswer(kCustomPI, ListAnswer({ValueRow({I(1), S(L"grupo"), S(L"t2"), S(L"t3"), S(L"t4"), I(5)})}));
    server_.SetAnswer(kBinaryFileTypes, ListAnswer({ValueRow({I(7), S(L"Im\u00e1genes")})}));
    // The answer belongs to the command, not to the requested type, so the stages come back the
    // same for type 7 as for any other.
    server_.SetAnswer(kBinaryStages,
                      ListAnswer({ValueRow({I(1), S(L"Nueva"), I(2), I(3), I(4), B(true), B(false)}),
                                  ValueRow({I(8), S(L"Usada"), I(2), I(3), I(4), B(false), B(true)})}));
    server_.SetAnswer(kDummyLayouts, FlatAnswer({ValueRow({I(1), S(L"Maqueta"), I(2), I(3), I(4)})}));
    server_.SetAnswer(kDefAuxDataList, ListAnswer({ValueRow({I(1), S(L"uno")}), ValueRow({I(2), S(L"dos")})}));

    const auto& users = Data().GetUsers();
    ASSERT_EQ(users.size(), 2u) << "the item that is not a row is skipped";
    EXPECT_EQ(users.at(5).GetId(), 5);
    EXPECT_EQ(users.at(5).GetName(), L"Ana L\u00f3pez");
    EXPECT_EQ(users.at(5).GetLoginName(), L"alopez");
    EXPECT_EQ(Data().GetUserName(6), L"Bea");

    const auto& departments = Data().GetDepartments();
    ASSERT_EQ(departments.size(), 1u);
    const ZelDepartmentData& sport = departments.at(3);
    EXPECT_EQ(sport.GetId(), 3);
    EXPECT_EQ(sport.GetName(), L"Deportes");
    EXPECT_EQ(sport.GetIdsOfList5(), (std::set<int>{51, 52}));
    EXPECT_EQ(sport.GetIdsOfList4(), (std::set<int>{41, 42})) << "only the ints of the list";

    const auto& actions = Data().GetActions(false);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].id, 1);
    EXPECT_EQ(actions[0].name, L"Publicar");
    EXPECT_EQ(actions[0].text, L"texto");
    EXPECT_EQ(actions[0].value3, 3);
    EXPECT_EQ(actions[0].pageStageRelations,
              (std::map<int, std::pair<int, int>>{{30, {30, 31}}, {40, {40, 41}}}))
        << "keyed by element 0; the first row of a key is kept";

    const auto& eiTypes = Data().GetEITypes(false);
    ASSERT_EQ(eiTypes.size(), 2u);
    for (const auto& [id, type] : eiTypes) {
        // Picks the expected values by id: row 1 has 2, true, false and row 4 has 5, false, true.
        // As the two flags are opposite in both rows, swapping them fails.
        const bool text = id == 1;
        EXPECT_EQ(type.GetId(), id);
        EXPECT_EQ(type.GetValue2(), text ? 2 : 5);
        EXPECT_EQ(type.GetName(), text ? L"Texto" : L"Foto");
        EXPECT_EQ(type.GetFlag3(), text);
        EXPECT_EQ(type.GetFlag4(), !text);
    }

    // This list is addressed by position: the row with id 1 is at 0. The same holds for the two
    // generator lists below.
    const ZelObjFuncClassData& objFuncClass = Data().GetObjFuncClasses().at(0);
    EXPECT_EQ(objFuncClass.GetId(), 1);
    EXPECT_EQ(objFuncClass.GetName(), L"Clase");
    EXPECT_EQ(objFuncClass.GetObjFuncType(), 2);

    const ZelGenTaskNameData& task = Data().GetGeneratorsTaskName().at(0);
    EXPECT_EQ(task.GetId(), 1);
    EXPECT_EQ(task.GetName(), L"Tarea");
    EXPECT_EQ(task.GetText2(), L"patr\u00f3n");
    EXPECT_TRUE(task.GetFlag3());

    const ZelGenDocNameData& doc = Data().GetGeneratorsDocName().at(0);
    EXPECT_EQ(doc.GetId(), 1);
    EXPECT_EQ(doc.GetName(), L"Doc");
    EXPECT_EQ(doc.GetText2(), L"patr\u00f3n");
    EXPECT_TRUE(doc.GetFlag3());
    EXPECT_EQ(doc.GetGeneratorKind(), 2);

    // Schemas are addressed by id. There is only one row, so at(1) would throw if this were a
    // position.
    const ZelSchemaData& schema = Data().GetSchemas(false).at(1);
    EXPECT_EQ(schema.GetId(), 1);
    EXPECT_TRUE(schema.GetFlag3());
    EXPECT_EQ(schema.GetValue2(), 2);
    EXPECT_EQ(schema.GetName(), L"Esquema");
    EXPECT_EQ(schema.GetValue4(), 4);

    const ZelCustomPIData& pi = Data().GetCustomPIData().at(1);
    EXPECT_EQ(pi.GetId(), 1);
    EXPECT_EQ(pi.GetKind(), 5);
    EXPECT_EQ(pi.GetName(), L"grupo");
    EXPECT_EQ(pi.GetText2(), L"t2");
    EXPECT_EQ(pi.GetText3(), L"t3");
    EXPECT_EQ(pi.GetText4(), L"t4");

    EXPECT_EQ(Data().GetBinaryFileTypes().at(7).GetName(), L"Im\u00e1genes");

    const auto& stages = Data().GetBinaryStages(7);
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_EQ(stages[0].GetId(), 1);
    EXPECT_EQ(stages[0].GetName(), L"Nueva");
    EXPECT_EQ(stages[0].GetValue2(), 2);
    EXPECT_EQ(stages[0].GetValue3(), 3);
    EXPECT_EQ(stages[0].GetValue4(), 4);
    // Flags 5 and 6 change places between the rows: a swapped index shows in one of them.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(stages[i].GetFlag5(), i == 0);
        EXPECT_EQ(stages[i].GetFlag6(), i == 1);
    }
    // The flag tells a missing stage from one whose name is empty, since both return an empty
    // string.
    bool found = false;
    EXPECT_EQ(Data().GetBinaryStageName(7, 8, &found), L"Usada");
    EXPECT_TRUE(found);
    // No stage has id 2, but both rows carry a 2 in element 2, so a search on the wrong element
    // would find one.
    EXPECT_EQ(Data().GetBinaryStageName(7, 2, &found), L"");
    EXPECT_FALSE(found);

    const ZelDummyLayoutData& layout = Data().GetDummyLayouts().at(1);
    EXPECT_EQ(layout.GetName(), L"Maqueta");
    EXPECT_EQ(layout.GetValues2To4(), (std::array<int, 3>{2, 3, 4}));

    // The id appears twice, as the key and as the first half of the value, next to the text.
    EXPECT_EQ(Data().GetDefAuxDataList(4),
              (std::map<int, ZelGlobalData::DefAuxDataValue>{{1, {1, L"uno"}}, {2, {2, L"dos"}}}));
}

// Checks the name through the cache, then converts the same answer directly to see the remaining
// elements, as the cache offers only the name.
TEST_F(GlobalDataTest, ObjFuncTypesKeepTheirRowAndNameRows)
{
    // Element 4 is a list with one name row and a bare int. In the name row elements 3 to 7 are
    // the five values, 8 the flag and 11 the last value checked; 9 and 10 are zero and not
    // checked.
    server_.SetAnswer(kObjFuncTypes, ListAnswer({ValueRow({I(1), S(L"Noticia"), I(2), I(3),
                                                      ValueRow({ValueRow({I(10), S(L"n"), S(L"t"), I(13), I(14), I(15),
                                                                I(16), I(17), B(true), I(0), I(0), I(21)}),
                                                           I(0)}),
                                                      I(5)})}));
    EXPECT_EQ(Data().GetObjFuncTypeName(1), L"Noticia");

    // The cache keeps the records to itself: read the same answer the way it does.
    ZelServerCall call;
    SCGetObjFuncTypes command;
    ASSERT_TRUE(call.Execute(command, nullptr, true));
    // Starts without an array and is filled by GetObjFuncType, so the assertion on that call has
    // to hold before the row is converted.
    SDObjFuncType row(static_cast<vys__array*>(nullptr));
    ASSERT_TRUE(command.GetObjFuncType(0, row));
    const ZelObjFuncTypeData type = zel_config_detail::ObjFuncTypeFromRow(row);
    EXPECT_EQ(type.GetId(), 1);
    EXPECT_EQ(type.GetName(), L"Noticia");
    EXPECT_EQ(type.GetValue2(), 2);
    EXPECT_EQ(type.GetValue3(), 3);
    EXPECT_EQ(type.GetValue5(), 5);
    ASSERT_EQ(type.GetNames().size(), 1u) << "the item that is not a row is skipped";
    const ZelObjFuncTypeData::ObjFuncName& name = type.GetNames()[0];
    EXPECT_EQ(name.GetId(), 10);
    EXPECT_EQ(name.GetName(), L"n");
    EXPECT_EQ(name.GetText2(), L"t");
    EXPECT_EQ(name.GetValues3To7(), (std::array<int, 5>{13, 14, 15, 16, 17}));
    EXPECT_TRUE(name.GetFlag8());
    EXPECT_EQ(name.GetValue11(), 21);
}

// Separates two causes of an empty result, an id missing from a loaded list and a list whose
// request failed, and expects the same shared objects for both.
TEST_F(GlobalDataTest, MissesAndFailedListsGiveTheSharedEmptyResultsWithoutAskingAgain)
{
    server_.SetAnswer(kUsers, FlatAnswer({UserRow(5, L"Ana", L"ana")}));
    server_.SetAnswer(kBinaryStages, ServerError());
    server_.SetAnswer(kDefAuxDataList, ServerError());
    server_.SetAnswer(kObjFuncTypes, ServerError());

    // Kept as a reference, because the next checks compare addresses: equal text would not show
    // that the same object is returned.
    const std::wstring& first = Data().GetUserName(1);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(&Data().GetUserName(2), &first) << "every miss gives the one shared empty string";
    EXPECT_EQ(&Data().GetObjFuncTypeName(3), &first);

    const auto& stages = Data().GetBinaryStages(7);
    EXPECT_TRUE(stages.empty());
    EXPECT_EQ(&Data().GetBinaryStages(8), &stages) << "the shared empty list for every type without stages";
    // Starts as true, so a lookup that forgets to write the flag on a miss is noticed.
    bool found = true;
    EXPECT_EQ(Data().GetBinaryStageName(7, 1, &found), L"");
    EXPECT_FALSE(found);
    // Type 7 was used twice, for its list and for a stage name, but asked once: a failed list
    // counts as read and is not tried again.
    EXPECT_EQ(Count(kBinaryStages), 2) << "types 7 and 8 once each";

    EXPECT_TRUE(Data().GetDefAuxDataList(4).empty());
    EXPECT_TRUE(Data().GetDefAuxDataList(4).empty());
    EXPECT_EQ(Count(kDefAuxDataList), 1);
    EXPECT_EQ(Count(kObjFuncTypes), 1);
    // The four are stages of type 7, stages of type 8, auxiliary data of key 4 and the
    // object-function types. The repeated uses add none.
    EXPECT_EQ(reporter_.Reports().size(), 4u) << "each failure shown once";
}

// Each answer repeats one id with the names "primero" and "segundo". The second row must neither
// replace the first nor add an entry.
TEST_F(GlobalDataTest, DuplicateIdsKeepTheFirstRow)
{
    server_.SetAnswer(kUsers, FlatAnswer({UserRow(5, L"primero", L"a"), UserRow(5, L"segundo", L"b")}));
    server_.SetAnswer(kEITypes, FlatAnswer({ValueRow({I(1), S(L"primero"), I(0), B(false), B(false)}),
                                            ValueRow({I(1), S(L"segundo"), I(0), B(false), B(false)})}));
    server_.SetAnswer(kSchemas, ListAnswer({ValueRow({I(1), S(L"primero"), I(0), B(false), I(0)}),
                                            ValueRow({I(1), S(L"segundo"), I(0), B(false), I(0)})}));
    server_.SetAnswer(kDefAuxDataList, ListAnswer({ValueRow({I(1), S(L"primero")}), ValueRow({I(1), S(L"segundo")})}));
    EXPECT_EQ(Data().GetUsers().size(), 1u);
    EXPECT_EQ(Data().GetUserName(5), L"primero");
    EXPECT_EQ(Data().GetEITypes(false).at(1).GetName(), L"primero");
    EXPECT_EQ(Data().GetSchemas(false).at(1).GetName(), L"primero");
    EXPECT_EQ(Data().GetDefAuxDataList(3).at(1).second, L"primero");
}

TEST_F(GlobalDataTest, AReloadReplacesTheListAndAFailedOneStaysEmptyUntilTheNext)
{
    std::atomic<int> calls{0};
    // Answers by call number: the first call gives one row, the second an error, the third three
    // rows. The size of the list thus tells which answer it came from.
    server_.SetScript(kActions, [&calls](const SimRequest&) {
        const int answered = ++calls;
        if (answered == 2)
            return ServerError();
        std::vector<SimValue> rows;
        for (int i = 0; i < answered; ++i)
            rows.push_back(ValueRow({I(i), S(L"acci\u00f3n"), S(L""), I(0)}));
        return ListAnswer(rows);
    });
    EXPECT_EQ(Data().GetActions(false).size(), 1u);
    // The row from the first answer is gone, so a caller never sees old data after a failed
    // reload.
    EXPECT_TRUE(Data().GetActions(true).empty()) << "a failed reload leaves the list empty";
    EXPECT_TRUE(Data().GetActions(false).empty());
    // The plain call after the failure sent nothing: the two requests are the first use and the
    // failed reload.
    EXPECT_EQ(Count(kActions), 2);
    EXPECT_EQ(Data().GetActions(true).size(), 3u) << "the next reload reads it again";
}

} // namespace
