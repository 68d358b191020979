// The configuration-unit cache against the simulated content server: what it asks and when, what
// it keeps of each row, the answers for unknown ids, failed requests and the per-unit lock.

#include "session/ZelCEManager.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "session/ConfigCacheTestSupport.h"

namespace {

using namespace config_cache_test;
using namespace std::chrono_literals;

// Exercises the configuration-unit cache from outside, by scripting the simulated server's answers
// per command code and then checking both the values the getters return and the requests the
// server received. A test sets its answers first and calls the getters afterwards, since a list is
// requested at its first use and its outcome, even a failure, is kept. Small builders make the
// rows, and one table of getters lets the same checks run over the nine per-unit lists. The
// fixture at the end delays the answers, so that the server's start and end times show which loads
// ran in parallel.
constexpr int kGetCE = 7;
constexpr int kPageStages = 145;
constexpr int kEiStages = 168;
constexpr int kIPStages = 157;
constexpr int kGIStages = 206;
constexpr int kObjFuncStages = 249;
constexpr int kValidNextPage = 275;
constexpr int kValidNextEI = 276;
constexpr int kVirtualPaths = 188;
constexpr int kDefAuxPublicity = 181;

/** One per-unit list: its command code and a getter that answers its size. */
struct UnitList
{
    const char* name;
    int code;
    // Calling this is itself the first use of the list for that unit, so it may send a request;
    // later calls for the same unit read what was kept.
    std::function<std::size_t(int ceId)> size;
};

ZelCEManager& Manager()
{
    return ZelCEManager::GetInstance();
}

// The getters look the manager up at each call, so building the table touches no cache and sends
// nothing. A new per-unit list belongs here and also in the code list of the first test, which
// scripts the answers by code; the total of 10 reports in the failed-load test changes with it.
std::vector<UnitList> UnitLists()
{
    return {
        {"page stages", kPageStages, [](int ce) { return Manager().GetPageStages(ce).size(); }},
        {"EI stages", kEiStages, [](int ce) { return Manager().GetEiStages(ce).size(); }},
        {"IP stages", kIPStages, [](int ce) { return Manager().GetIPStages(ce).size(); }},
        {"GI stages", kGIStages, [](int ce) { return Manager().GetGIStages(ce).size(); }},
        {"object-function stages", kObjFuncStages,
         [](int ce) { return Manager().GetObjFuncStages(ce).size(); }},
        {"page transitions", kValidNextPage,
         [](int ce) { return Manager().GetValidNextPageStages(ce).size(); }},
        {"EI transitions", kValidNextEI, [](int ce) { return Manager().GetValidNextEIStages(ce).size(); }},
        {"virtual paths", kVirtualPaths, [](int ce) { return Manager().GetVirtualPaths(ce).size(); }},
        {"advert definitions", kDefAuxPublicity,
         [](int ce) { return Manager().GetDefAuxDataPublicity(ce).size(); }},
    };
}

// A CE row of 16 elements: id, name, element 2, type, then 104 ... 115 (11 as given).
SimValue CERow(int id, std::wstring name, int type, int element11 = 0)
{
    std::vector<SimValue> items{I(id), S(std::move(name)), I(102), I(type)};
    // Giving each element a value derived from its index makes a reader that uses the wrong index
    // fail visibly. With element11 = 7 the row ends 104 to 110, 7, 112, 113, 114, 115. Element 11
    // is left to the caller because it is read as a flag, and both a zero and a nonzero value need
    // testing.
    for (int element = 4; element <= 15; ++element)
        items.push_back(I(element == 11 ? element11 : 100 + element));
    return ValueRow(std::move(items));
}

class CEManagerTest : public ConfigCacheTest
{
protected:
    // Units 3 (type 1) and 5 (type 2).
    void AnswerTwoUnits()
    {
        server_.SetAnswer(kGetCE, ListAnswer({CERow(3, L"Diario", 1, 7), CERow(5, L"Revista", 2, 0)}));
    }
};

// Covers lazy loading and the caching key. The requests are counted on the server's side, so a
// list that was silently fetched twice would show even though its content looked right.
TEST_F(CEManagerTest, NothingIsAskedBeforeUseAndEachListCostsOneRequestPerUnit)
{
    AnswerTwoUnits();
    // Every per-unit list answers one row that names the unit it was asked for.
    for (int code : {kPageStages, kEiStages, kIPStages, kGIStages, kObjFuncStages, kValidNextPage,
                     kValidNextEI, kVirtualPaths, kDefAuxPublicity}) {
        // One row shape serves all nine lists, because only the number of records is checked here.
        // The unit id comes from the first request parameter, which the script reads without
        // testing for it, so it suits only commands that send one. The same id goes into the data
        // slot after the list, where the page-stage answer carries the final stage.
        server_.SetScript(code, [](const SimRequest& request) {
            const int ce = static_cast<int>(request.params->items.at(0).number);
            return ListAnswer({ValueRow({I(ce), S(L"row"), I(ce), I(ce), B(true), B(true), I(ce)})}, {I(ce)});
        });
    }

    ZelCEManager& manager = Manager();
    // Obtaining the manager must not cause a request, so this has to stand before the first getter
    // call.
    EXPECT_EQ(server_.Journal().CountForOperation("ExecCommand"), 0) << "nothing is read at start";
    EXPECT_EQ(manager.GetCEs().size(), 2u);
    EXPECT_EQ(manager.GetCEs().size(), 2u);
    EXPECT_EQ(Count(kGetCE), 1);
    // Counts calls of any command code, unlike the check above it, so a per-unit list fetched
    // early along with the units would be caught.
    EXPECT_EQ(server_.Journal().CountForOperation("ExecCommand"), 1) << "no unit list is read with the units";

    // Traced for one list: 3 sends a request, the second 3 is served from the cache, 5 sends one,
    // 99 falls back to the default unit and sends one, and 0 finds that unit already loaded. That
    // makes three requests for five calls.
    const int units[] = {3, 3, 5, 99, 0}; // 99 is unknown: the default unit, like 0
    for (const UnitList& list : UnitLists()) {
        SCOPED_TRACE(list.name);
        for (int ce : units)
            EXPECT_EQ(list.size(ce), 1u);
        const std::vector<SimRequest> requests = RequestsFor(server_, list.code);
        ASSERT_EQ(requests.size(), 3u) << "one request per unit, the default unit once";
        // The third id is 0 and not 99: the request carries the id of the unit that was resolved,
        // not the id the caller passed.
        const int expectedIds[] = {3, 5, 0};
        for (std::size_t i = 0; i < requests.size(); ++i) {
            ASSERT_TRUE(requests[i].params.has_value());
            EXPECT_EQ(*requests[i].params, ValueRow({I(expectedIds[i])}));
        }
    }
    EXPECT_FALSE(RequestsFor(server_, kGetCE).at(0).params.has_value()) << "the unit list has no parameters";
    EXPECT_EQ(Count(kGetCE), 1);
    // The script put the unit's own id in the data slot, so unit 5 answers 5. The page stages of
    // that unit were loaded in the loop, and the final stage came with them.
    EXPECT_EQ(manager.GetFinalPageStage(5), 5) << "the final stage is data slot 1 of the page-stage answer";
    EXPECT_TRUE(reporter_.Reports().empty());
}

// A failure counts as loaded. Without that rule each getter call would repeat the request and show
// the user the same error again.
TEST_F(CEManagerTest, AFailedLoadIsShownOnceAndNeverRetried)
{
    server_.SetAnswer(kGetCE, ServerError());
    ZelCEManager& manager = Manager();
    EXPECT_TRUE(manager.GetCEs().empty());
    EXPECT_TRUE(manager.GetCEs().empty());
    EXPECT_EQ(Count(kGetCE), 1);
    // Comparing addresses proves that both ids give the same object, not merely two equal empty
    // ones.
    EXPECT_EQ(&manager.GetCE(3), &manager.GetCE(0)) << "every id resolves to the default unit";

    for (const UnitList& list : UnitLists()) {
        SCOPED_TRACE(list.name);
        // The answer is set before the first use of this list; set later it would have no effect,
        // because the earlier outcome is kept.
        server_.SetAnswer(list.code, ServerError());
        EXPECT_EQ(list.size(3), 0u);
        EXPECT_EQ(list.size(3), 0u);
        EXPECT_EQ(Count(list.code), 1);
    }
    const auto& first = manager.GetEiStages(3);
    EXPECT_EQ(&manager.GetEiStages(3), &first) << "the same empty list";
    EXPECT_EQ(manager.GetFinalPageStage(3), 0);
    // With no stages known, 8 cannot be compared with a final stage, so the value passed in comes
    // back unchanged.
    EXPECT_EQ(manager.ClampPageStage(3, 8), 8);
    EXPECT_TRUE(manager.GetValidNextPageStages(3).empty()) << "no table after a failed load";
    // One failure for the unit list plus one for each of the nine per-unit lists makes 10. The
    // repeated calls and the single-value getters add none.
    EXPECT_EQ(reporter_.Reports().size(), 10u) << "each failure is shown once by the server call";
}

// The same rule as for an error answer, but here the call itself fails because nobody is
// listening.
TEST_F(CEManagerTest, AnUnreachableServerLeavesTheListsEmptyAndMarkedLoaded)
{
    server_.Stop();
    ZelCEManager& manager = Manager();
    EXPECT_TRUE(manager.GetCEs().empty());
    EXPECT_TRUE(manager.GetPageStages(4).empty());
    EXPECT_EQ(manager.GetFinalPageStage(4), 0);
    const std::size_t reports = reporter_.Reports().size();
    // One report is for the unit list and one for the page stages. Asking for the final stage adds
    // none, since it relies on the page-stage load that has already failed.
    EXPECT_EQ(reports, 2u);
    EXPECT_TRUE(manager.GetPageStages(4).empty());
    EXPECT_EQ(reporter_.Reports().size(), reports) << "not tried again";
}

// The numbers within a row differ, so each expectation pins a field to one element index. Two
// answers also contain an item that is not a row, placed between good rows to show that reading
// continues after it.
TEST_F(CEManagerTest, EveryRecordReadsItsOwnElements)
{
    server_.SetAnswer(kGetCE,
                      ListAnswer({CERow(3, L"Diario", 1, 7), SimValue::Int(4), CERow(5, L"Revista", 2, 0)}));
    server_.SetAnswer(kPageStages, ListAnswer({ValueRow({I(11), S(L"Maquetada"), I(0xFF8000), I(14)})}, {I(11)}));
    server_.SetAnswer(kEiStages, ListAnswer({ValueRow({I(21), S(L"Redacci\u00f3n"), I(22), I(23)}),
                                             S(L"not a row"), ValueRow({I(24), S(L"Cerrada"), I(25), I(26)})}));
    server_.SetAnswer(kIPStages, ListAnswer({ValueRow({I(31), S(L"Abierta"), I(32), I(33)})}));
    server_.SetAnswer(kGIStages, ListAnswer({ValueRow({I(41), S(L"Grupo"), I(42), I(43), B(true)})}));
    server_.SetAnswer(kObjFuncStages,
                      ListAnswer({ValueRow({I(51), S(L"Uno"), I(52), I(53), B(true), B(false), I(56)}),
                                  ValueRow({I(57), S(L"Dos"), I(58), I(59), B(false), B(true), I(60)})}));
    // This row is laid out differently from the stage rows: the id is followed by the value type,
    // and the name comes only at element 2.
    server_.SetAnswer(
        kDefAuxPublicity,
        ListAnswer({ValueRow({I(61), I(62), S(L"Cliente"), I(63), B(true), S(L"x"), B(true), B(false)})}));
    server_.SetAnswer(kVirtualPaths,
                      ListAnswer({ValueRow({I(71), S(L"Fotos"), I(72), S(L"/a"), S(L"/b"), I(75)})}));
    // In a transition row the move is in elements 1 and 2, from and then to; element 0 is not part
    // of it.
    server_.SetAnswer(kValidNextPage, ListAnswer({ValueRow({I(0), I(81), I(82)}), ValueRow({I(0), I(83), I(84)})}));
    server_.SetAnswer(kValidNextEI, ListAnswer({ValueRow({I(0), I(91), I(92)})}));

    ZelCEManager& manager = Manager();
    ASSERT_EQ(manager.GetCEs().size(), 2u) << "the row that is not an array is skipped";
    const ZelCEData& diario = manager.GetCE(3);
    EXPECT_EQ(diario.GetId(), 3);
    EXPECT_EQ(diario.GetName(), L"Diario");
    EXPECT_EQ(diario.GetValue2(), 102);
    EXPECT_EQ(diario.GetCEType(), 1);
    const ZelCEData::ExtraValues& extra = diario.GetExtraValues();
    // Elements 4 to 10 are kept as seven integers in order, so index 0 of the array is element 4.
    EXPECT_EQ(extra.values4To10, (std::array<int, 7>{104, 105, 106, 107, 108, 109, 110}));
    EXPECT_TRUE(extra.flag11) << "element 11 is a flag: an int that is not 0";
    // Elements 12 and 13 are kept as reals, although the row is built with the same integer helper
    // as its neighbours.
    EXPECT_DOUBLE_EQ(extra.real12, 112.0);
    EXPECT_DOUBLE_EQ(extra.real13, 113.0);
    EXPECT_EQ(extra.value14, 114);
    EXPECT_EQ(extra.value15, 115);
    EXPECT_FALSE(manager.GetCE(5).GetExtraValues().flag11);
    EXPECT_TRUE(manager.IsCETypeOne(3));
    EXPECT_FALSE(manager.IsCETypeOne(5));

    const ZelPageStageData& page = manager.GetPageStages(3).at(11);
    EXPECT_EQ(page.GetId(), 11);
    EXPECT_EQ(page.GetName(), L"Maquetada");
    EXPECT_EQ(page.GetOrder(), 14);
    // The colour 0xFF8000 is checked byte by byte: the high byte is 0xFF = 255, the middle one
    // 0x80 = 128 and the low one 0. Three different values reveal any exchange of bytes.
    EXPECT_EQ((manager.GetPageStageColour(3, 11) >> 16) & 0xFF, 255);
    EXPECT_EQ((manager.GetPageStageColour(3, 11) >> 8) & 0xFF, 128);
    EXPECT_EQ(manager.GetPageStageColour(3, 11) & 0xFF, 0);
    EXPECT_EQ(manager.GetPageStageName(3, 11), L"Maquetada");

    const auto& ei = manager.GetEiStages(3);
    ASSERT_EQ(ei.size(), 2u) << "the item that is not a row is skipped";
    EXPECT_EQ(ei[0].GetId(), 21);
    EXPECT_EQ(ei[0].GetName(), L"Redacci\u00f3n");
    EXPECT_EQ(ei[0].GetValue2(), 22);
    EXPECT_EQ(ei[0].GetValue3(), 23);
    EXPECT_EQ(ei[1].GetId(), 24);

    const ZelIPStageData& ip = manager.GetIPStages(3).at(0);
    EXPECT_EQ(ip.GetId(), 31);
    EXPECT_EQ(ip.GetName(), L"Abierta");
    EXPECT_EQ(ip.GetValue2(), 32);
    EXPECT_EQ(ip.GetValue3(), 33);

    const ZelGIStageData& gi = manager.GetGIStages(3).at(0);
    EXPECT_EQ(gi.GetId(), 41);
    EXPECT_EQ(gi.GetName(), L"Grupo");
    EXPECT_EQ(gi.GetValue2(), 42);
    EXPECT_EQ(gi.GetValue3(), 43);
    EXPECT_TRUE(gi.GetFlag4());

    const auto& objFunc = manager.GetObjFuncStages(3);
    ASSERT_EQ(objFunc.size(), 2u);
    EXPECT_EQ(objFunc[0].GetId(), 51);
    EXPECT_EQ(objFunc[0].GetName(), L"Uno");
    EXPECT_EQ(objFunc[0].GetValue2(), 52);
    EXPECT_EQ(objFunc[0].GetValue3(), 53);
    EXPECT_EQ(objFunc[0].GetObjFuncType(), 56);
    // Flags 4 and 5 change places between the rows: a swapped index shows in one of them.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(objFunc[i].GetFlag4(), i == 0);
        EXPECT_EQ(objFunc[i].GetFlag5(), i == 1);
    }

    const ZelDefAuxData& aux = manager.GetDefAuxDataPublicity(3).at(0);
    EXPECT_EQ(aux.GetName(), L"Cliente");
    EXPECT_EQ(aux.GetId(), 61);
    EXPECT_EQ(aux.GetValueType(), 62);
    EXPECT_EQ(aux.GetValue3(), 63);
    EXPECT_TRUE(aux.GetFlag4());

    const ZelVirtualPathData& path = manager.GetVirtualPaths(3).at(0);
    EXPECT_EQ(path.GetId(), 71);
    EXPECT_EQ(path.GetValue2(), 72);
    EXPECT_EQ(path.GetName(), L"Fotos");
    EXPECT_EQ(path.GetText3(), L"/a");
    EXPECT_EQ(path.GetText4(), L"/b");
    EXPECT_EQ(path.GetPathValue(), 75);
    EXPECT_EQ(manager.GetVirtualPathValue(3, 71), 75);
    // Id 70 is not in the list, and a miss answers 0 instead of failing.
    EXPECT_EQ(manager.GetVirtualPathValue(3, 70), 0);

    const auto& pageTables = manager.GetValidNextPageStages(3);
    ASSERT_EQ(pageTables.size(), 1u);
    EXPECT_EQ(pageTables[0].GetCEId(), 3);
    ASSERT_EQ(pageTables[0].GetNextStages().size(), 2u);
    EXPECT_EQ(pageTables[0].GetNextStages()[1].from, 83);
    EXPECT_EQ(pageTables[0].GetNextStages()[1].to, 84);
    EXPECT_TRUE(pageTables[0].IsValidTransition({81, 82}));
    EXPECT_FALSE(pageTables[0].IsValidTransition({82, 81})) << "moves have a direction";
    // Both stages occur in the table, but in different rows: 81 to 82 and 83 to 84. A move is
    // valid only if one row holds the whole pair.
    EXPECT_FALSE(pageTables[0].IsValidTransition({81, 84}));
    const auto& eiTables = manager.GetValidNextEIStages(3);
    ASSERT_EQ(eiTables.size(), 1u);
    EXPECT_TRUE(eiTables[0].IsValidTransition({91, 92}));
    EXPECT_FALSE(eiTables[0].IsValidTransition({81, 82})) << "the EI table is its own";
}

// Callers get usable defaults instead of errors: empty names, 0 for numbers and a null pointer for
// a stage record, which therefore has to be tested before use.
TEST_F(CEManagerTest, UnknownIdsAndMissesGiveTheDefaults)
{
    AnswerTwoUnits();
    server_.SetAnswer(kPageStages, ListAnswer({ValueRow({I(1), S(L"Uno"), I(0x00FF00), I(1)})}, {I(1)}));
    server_.SetAnswer(kEiStages, ListAnswer({ValueRow({I(1), S(L"Uno"), I(0), I(0)})}));
    server_.SetAnswer(kIPStages, ListAnswer({ValueRow({I(1), S(L"Uno"), I(0), I(0)})}));
    ZelCEManager& manager = Manager();

    const ZelCEData& unknown = manager.GetCE(99);
    EXPECT_EQ(unknown.GetId(), 0);
    EXPECT_EQ(unknown.GetName(), L"");
    EXPECT_EQ(unknown.GetCEType(), 0);
    EXPECT_FALSE(manager.IsCETypeOne(99));
    EXPECT_EQ(&manager.GetCE(99), &manager.GetCE(0)) << "one default unit";

    struct Miss
    {
        const char* what;
        std::function<bool()> check;
    };
    // Stage 2 is asked of unit 3, whose stage lists hold only stage 1. The colour 0 of a miss
    // cannot be told from a stage whose stored colour is 0.
    const Miss misses[] = {
        {"page stage name", [&] { return manager.GetPageStageName(3, 2).empty(); }},
        {"page stage colour", [&] { return manager.GetPageStageColour(3, 2) == 0; }},
        {"page stage record", [&] { return manager.GetCE(3).GetPageStage(2) == nullptr; }},
        {"EI stage name", [&] { return manager.GetEiStageName(3, 2).empty(); }},
        {"IP stage name", [&] { return manager.GetIPStageName(3, 2).empty(); }},
        {"virtual path value", [&] { return manager.GetVirtualPathValue(3, 2) == 0; }},
    };
    for (const Miss& miss : misses)
        EXPECT_TRUE(miss.check()) << miss.what;
    // The hits show that the lists were really loaded, so the misses above are not just the result
    // of empty lists.
    EXPECT_EQ(manager.GetPageStageColour(3, 1), 0x00FF00);
    EXPECT_EQ(manager.GetIPStageName(3, 1), L"Uno");
}

// The outcome depends on the container. Units and page stages are kept by id, so a later row
// replaces the earlier one; the EI and IP lists keep both rows, and a name lookup stops at the
// first match.
TEST_F(CEManagerTest, DuplicateIdsKeepTheLaterUnitAndPageStageButTheFirstStageName)
{
    server_.SetAnswer(kGetCE, ListAnswer({CERow(3, L"Antes", 1), CERow(3, L"Despu\u00e9s", 2)}));
    server_.SetAnswer(
        kPageStages,
        ListAnswer({ValueRow({I(1), S(L"primera"), I(1), I(1)}), ValueRow({I(1), S(L"segunda"), I(2), I(2)})}, {I(1)}));
    server_.SetAnswer(kEiStages, ListAnswer({ValueRow({I(1), S(L"primera"), I(0), I(0)}),
                                             ValueRow({I(1), S(L"segunda"), I(0), I(0)})}));
    server_.SetAnswer(kIPStages, ListAnswer({ValueRow({I(1), S(L"primera"), I(0), I(0)}),
                                             ValueRow({I(1), S(L"segunda"), I(0), I(0)})}));
    ZelCEManager& manager = Manager();
    ASSERT_EQ(manager.GetCEs().size(), 1u);
    EXPECT_EQ(manager.GetCE(3).GetName(), L"Despu\u00e9s");
    ASSERT_EQ(manager.GetPageStages(3).size(), 1u);
    EXPECT_EQ(manager.GetPageStageName(3, 1), L"segunda");
    EXPECT_EQ(manager.GetEiStages(3).size(), 2u) << "lists keep every row";
    EXPECT_EQ(manager.GetEiStageName(3, 1), L"primera");
    EXPECT_EQ(manager.GetIPStageName(3, 1), L"primera");
}

// The comparison uses the order of the stages, not their ids. Orders here are 10, 20, 30 and 20
// for stages 1 to 4, so stage 4 has a higher id than stage 3 but a lower order.
TEST_F(CEManagerTest, ClampPageStageShowsTheFinalStageOncePassed)
{
    server_.SetAnswer(kGetCE, ListAnswer({CERow(3, L"Diario", 1), CERow(5, L"Revista", 1)}));
    server_.SetScript(kPageStages, [](const SimRequest& request) {
        const int ce = static_cast<int>(request.params->items.at(0).number);
        std::vector<SimValue> stages{ValueRow({I(1), S(L"a"), I(0), I(10)}), ValueRow({I(2), S(L"b"), I(0), I(20)}),
                                     ValueRow({I(3), S(L"c"), I(0), I(30)}), ValueRow({I(4), S(L"d"), I(0), I(20)})};
        // The data slot names the final stage by id. For unit 3 that is stage 2, of order 20.
        return ListAnswer(stages, {I(ce == 3 ? 2 : 0)}); // unit 5 has no final stage
    });
    ZelCEManager& manager = Manager();

    struct Case
    {
        int ce;
        int stage;
        int shown;
    };
    // The final stage replaces a stage whose order is equal or higher. In unit 3, stage 4 has
    // order 20, not below 20, so 2 is shown; stage 1 has order 10 and stays. A final stage of 0
    // turns the rule off, and so does an id the unit does not have.
    const Case cases[] = {
        {3, 1, 1}, // lower order
        {3, 2, 2}, // the final stage itself
        {3, 4, 2}, // another stage of the same order
        {3, 3, 2}, // past the final stage
        {3, 9, 9}, // not a stage of the unit
        {5, 3, 3}, // final stage 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(manager.ClampPageStage(c.ce, c.stage), c.shown) << "unit " << c.ce << " stage " << c.stage;
    EXPECT_EQ(manager.GetFinalPageStage(3), 2);
    EXPECT_EQ(manager.GetFinalPageStage(5), 0);

    std::vector<ZelPageStageData> sorted;
    for (const auto& [id, stage] : manager.GetPageStages(3))
        sorted.push_back(stage);
    // Sorted by order the stages come out as 1, then 2 and 4 with equal order 20, then 3. Only the
    // two ends are checked, because the order of the tied pair depends on how the container is
    // walked.
    std::stable_sort(sorted.begin(), sorted.end(), PageStageOrderLess);
    EXPECT_EQ(sorted.front().GetId(), 1);
    EXPECT_EQ(sorted.back().GetId(), 3);
}

// Separates two kinds of empty result. A successful answer without rows gives one table that
// allows no change of stage, while a failed load gives no table at all, so callers must not index
// the list without checking its size.
TEST_F(CEManagerTest, ATransitionTableWithoutRowsStillAcceptsStayingInAStage)
{
    AnswerTwoUnits();
    server_.SetAnswer(kValidNextPage, ListAnswer({}));
    server_.SetAnswer(kValidNextEI, ServerError());
    ZelCEManager& manager = Manager();
    const auto& pageTables = manager.GetValidNextPageStages(3);
    ASSERT_EQ(pageTables.size(), 1u) << "one table after a successful load";
    EXPECT_TRUE(pageTables[0].GetNextStages().empty());
    // Staying in stage 6 is accepted although no row lists it, so the check treats equal stages as
    // valid before or apart from the table.
    EXPECT_TRUE(pageTables[0].IsValidTransition({6, 6}));
    EXPECT_FALSE(pageTables[0].IsValidTransition({6, 7}));
    EXPECT_TRUE(manager.GetValidNextEIStages(3).empty()) << "none after a failed load";
    EXPECT_EQ(manager.GetValidNextPageStages(3).size(), 1u) << "a second use appends nothing";
}

/**
    The per-unit lock, seen from the server: each list answer is delayed, and the journal's start and
    end times tell whether two requests were handled at the same time.
*/
class CEManagerLockingTest : public CEManagerTest
{
protected:
    // The delay must be well above the time two threads need to start and send their requests. If
    // it were too short, parallel loads might no longer overlap at the server and the two-unit
    // test would fail by chance.
    static constexpr auto kDelay = 400ms;
    static constexpr int kRows = 50;

    void SetUp() override
    {
        CEManagerTest::SetUp();
        AnswerTwoUnits();
        for (int code : {kEiStages, kIPStages}) {
            server_.SetScript(code, [](const SimRequest&) {
                std::vector<SimValue> rows;
                for (int i = 0; i < kRows; ++i)
                    rows.push_back(ValueRow({I(i), S(L"stage"), I(0), I(0)}));
                SimAnswer answer = ListAnswer(rows);
                // The server holds back the answer, which stretches the request's recorded time
                // span and keeps the loading thread waiting.
                answer.delay = kDelay;
                return answer;
            });
        }
        // The unit map has no lock: its first reading happens here, on one thread.
        ASSERT_EQ(Manager().GetCEs().size(), 2u);
    }

    static bool Overlap(const SimRequest& first, const SimRequest& second)
    {
        // Spans that only touch do not overlap: 0 to 400 and 400 to 800 give false, while 0 to 400
        // and 10 to 410 give true. The order of the arguments does not matter, so a test need not
        // know which request came first.
        return first.start < second.end && second.start < first.end;
    }

    // Runs both on threads of their own, started together.
    static void RunTogether(const std::function<void()>& first, const std::function<void()>& second)
    {
        std::thread one(first);
        std::thread two(second);
        // Both threads are joined before returning, so the locals that the callers' lambdas
        // capture by reference stay alive and can be read afterwards without a lock.
        one.join();
        two.join();
    }
};

// Which list goes first is left open; only the absence of overlap is required. Both sizes are
// checked too, so the thread that had to wait must still load its own list completely.
TEST_F(CEManagerLockingTest, TwoListsOfOneUnitReachTheServerOneAfterTheOther)
{
    std::size_t eiSeen = 0;
    std::size_t ipSeen = 0;
    RunTogether([&] { eiSeen = Manager().GetEiStages(3).size(); },
                [&] { ipSeen = Manager().GetIPStages(3).size(); });
    EXPECT_EQ(eiSeen, static_cast<std::size_t>(kRows));
    EXPECT_EQ(ipSeen, static_cast<std::size_t>(kRows));
    const auto ei = RequestsFor(server_, kEiStages);
    const auto ip = RequestsFor(server_, kIPStages);
    ASSERT_EQ(ei.size(), 1u);
    ASSERT_EQ(ip.size(), 1u);
    EXPECT_FALSE(Overlap(ei[0], ip[0])) << "the unit's lock is held for the whole request";
}

// Both units must be known for this to mean anything: unknown ids would share the default unit and
// its lock. The fixture loaded the unit list beforehand, so 3 and 5 are separate units here.
TEST_F(CEManagerLockingTest, ListsOfTwoUnitsLoadAtTheSameTime)
{
    RunTogether([] { Manager().GetEiStages(3); }, [] { Manager().GetEiStages(5); });
    const auto ei = RequestsFor(server_, kEiStages);
    ASSERT_EQ(ei.size(), 2u);
    EXPECT_TRUE(Overlap(ei[0], ei[1])) << "units load independently";
}

// Both threads want the same list, so the later one must look again once it has the lock. If it
// did not, there would be a second request; if the list were visible while being filled, it could
// see fewer than 50 rows.
TEST_F(CEManagerLockingTest, AThreadThatWaitsFindsTheWholeList)
{
    std::size_t seen[2] = {0, 0};
    RunTogether([&] { seen[0] = Manager().GetEiStages(3).size(); },
                [&] { seen[1] = Manager().GetEiStages(3).size(); });
    EXPECT_EQ(seen[0], static_cast<std::size_t>(kRows));
    EXPECT_EQ(seen[1], static_cast<std::size_t>(kRows));
    EXPECT_EQ(Count(kEiStages), 1) << "the waiting thread finds the list loaded";
}

} // namespace
