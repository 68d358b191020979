// Several engines on one simulated content server, as a content server runs them: zelhost processes
// in engine mode each log in, keep their own reverse channel and register; the server spreads its
// work over them. Every command checks one document in; none is lost, none runs twice, nothing stays
// checked out, and no engine logs in or registers again. With documents that several commands
// share, each document ends as the same commands leave it on one engine, also when an engine dies
// after its check-in was stored.

#include <signal.h>

#include <chrono>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestTemporaryHome.h"
#include "WaitUntil.h"
#include "common/VyTextUtils.h"
#include "testing/SimEngineDemo.h"
#include "testing/SimEngineDriver.h"
#include "testing/SimEngineFleet.h"
#include "testing/SimEngineLoad.h"
#include "testing/SimulatedServer.h"
#include "testing/docstore/SimDocStore.h"
#include "testing/docstore/SimDocStoreDataSet.h"
#include "testing/docstore/SimDocListing.h"
#include "testing/docstore/SimDocStoreHost.h"

namespace {
namespace engine_load {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kUser = "engine";
constexpr const char* kPassword = "load-engine-password";
// Inside the CTest time-out of the case.
constexpr auto kDeadline = 45s;
constexpr int kLogin = 58;
constexpr int kRegisterEngine = 102;

/** The simulated server with its document store and engine driver, and the engines of a case. */
class EngineLoadBase : public ::testing::Test
{
protected:
    // The store built from the data set and given what `prepare` adds, answering the server's
    // document commands; the server started with its engine driver and the engines' credentials.
    void StartServer(const std::string& dataSetJson, const std::function<void(SimDocStore&)>& prepare = {})
    {
        std::signal(SIGPIPE, SIG_IGN);
        ASSERT_TRUE(storeHost.IsLoaded());
        store = std::make_unique<SimDocStore>(folder.Path() / "store");
        SimDocStoreDataSet dataSet;
        ASSERT_TRUE(dataSet.Load(dataSetJson, *store)) << dataSet.ErrorText();
        if (prepare)
            prepare(*store);
        store->Attach(server);
        ASSERT_TRUE(server.Start()) << server.ErrorText();
        driver.Install();
        SimEngineDemo::RequireCredentials(server, Utf8ToUtf16(kUser), Utf8ToUtf16(kPassword));
    }

    // `engines` engines, registered, each with its reverse channel.
    void StartFleet(int engines)
    {
        fleet = std::make_unique<SimEngineFleet>(SimEngineFleet::Settings{
            folder.Path() / "fleet", ZEL_HOST_PROGRAM, ZEL_MODEL_PLUGIN_FILE, server.Port(), kUser, kPassword});
        ASSERT_TRUE(fleet->Start(engines)) << fleet->ErrorText();
        ASSERT_TRUE(WaitUntil([&] { return driver.ActiveEngines().size() == static_cast<std::size_t>(engines); },
                              kDeadline));
        ASSERT_TRUE(server.WaitForReverseChannels(engines, kDeadline));
    }

    // Dispatches the work and waits for every answer; the seconds it took (0 when not all came).
    double RunWork(const std::vector<SimEngineRequest>& work)
    {
        const Clock::time_point dispatched = Clock::now();
        driver.Dispatch(work);
        if (!driver.WaitForAnswers(work.size(), kDeadline)) {
            ADD_FAILURE() << driver.Answers().size() << " of " << work.size() << " answered";
            return 0;
        }
        return std::chrono::duration<double>(Clock::now() - dispatched).count();
    }

    // Every command answered once, ran to its end without an error, and the work shared: engines
    // take work as they come free, so how many of them got a share depends on how the machine
    // schedules their threads; more than one did unless all but one were kept from running for
    // the whole batch.
    void ExpectEachAnsweredOnceByAll(std::size_t commands, int engines)
    {
        std::set<int> indexes;
        std::map<int, int> byEngine;
        for (const SimEngineAnswer& answer : driver.Answers()) {
            SCOPED_TRACE(answer.index);
            EXPECT_EQ(answer.status, 0);
            EXPECT_EQ(answer.runStatus, 3);
            EXPECT_FALSE(answer.error) << Utf16ToUtf8(answer.error->second);
            EXPECT_TRUE(indexes.insert(answer.index).second) << "answered twice";
            ++byEngine[answer.engineId];
        }
        EXPECT_EQ(indexes.size(), commands);
        EXPECT_LE(byEngine.size(), static_cast<std::size_t>(engines));
        if (engines > 1)
            EXPECT_GT(byEngine.size(), 1u) << "the work was shared";
        EXPECT_EQ(driver.PendingDispatch(), 0u);
    }

    void TearDown() override
    {
        if (fleet && HasFailure()) {
            for (std::size_t i = 0; i < fleet->Size(); ++i)
                ADD_FAILURE() << "engine " << i + 1 << " standard error:\n" << fleet->Errors(i);
        }
        fleet.reset();
        driver.Stop();
    }

    TestTemporaryHome folder;
    // Before the server, which asks the store from its threads until it stops.
    SimDocStoreHost storeHost;
    std::unique_ptr<SimDocStore> store;
    SimulatedServer server;
    SimEngineDriver driver{server, server.Journal().Events()};
    std::unique_ptr<SimEngineFleet> fleet;
};

class EngineLoad : public EngineLoadBase, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        StartServer(SimEngineLoad::DataSet(kDocuments), [](SimDocStore& documents) {
            documents.AddPreset(SimEngineLoad::kPresetId, L"Prensa", 1, L"Calidad de prensa");
            for (int i = 0; i < kDocuments; ++i)
                documents.SetPagePresets(SimEngineLoad::kFirstPageId + i, SimEngineLoad::kPresetId, {});
        });
    }

    static constexpr int kDocuments = 12;
};

TEST_P(EngineLoad, EnginesShareTheWorkAndCheckEveryDocumentInExactlyOnce)
{
    const int engines = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartFleet(engines));
    const double seconds = RunWork(SimEngineLoad::Work(kDocuments));
    ASSERT_GT(seconds, 0);
    ExpectEachAnsweredOnceByAll(kDocuments, engines);

    // Every document checked in once, with its page PDF and that PDF's low-resolution copy, and none
    // left checked out.
    for (int i = 0; i < kDocuments; ++i) {
        const std::optional<SimStoredDocument> stored = store->Document(SimEngineLoad::kFirstDocumentId + i);
        ASSERT_TRUE(stored);
        SCOPED_TRACE(stored->documentId);
        EXPECT_EQ(stored->version, 2);
        ASSERT_EQ(stored->puts.size(), 1u);
        EXPECT_EQ(stored->puts[0].previews.size(), 2u);
        EXPECT_FALSE(stored->checkedOut);
    }

    // Each engine logged in and registered once, and its reverse channel stayed open.
    EXPECT_EQ(server.Journal().CountForCode(kLogin), engines);
    EXPECT_EQ(server.Journal().CountForCode(kRegisterEngine), engines);
    EXPECT_EQ(server.ReverseChannelSessions().size(), static_cast<std::size_t>(engines));
    EXPECT_EQ(server.Journal().CountForOperation("clientConnect"), engines);

    std::cout << engines << " engines: " << kDocuments << " commands in " << seconds << " s, "
              << kDocuments / seconds << " commands/s\n";
    EXPECT_TRUE(fleet->Stop()) << "every engine ended with code 0";
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineLoad, ::testing::Values(2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "Engines";
                         });

// ---- Shared documents ----

constexpr int kTargets = 3;
constexpr int kSources = 2;
constexpr int kPutDocument = 180;

// The listing of a stored version with the document's and page's ids written as "D" and "P", so
// that two documents made alike compare whole.
std::string ListingOf(SimDocStore& store, const std::filesystem::path& folder, int documentId, int pageId)
{
    const std::filesystem::path file = folder / ("listed-" + std::to_string(documentId) + ".indd");
    const std::optional<SimStoredDocument> stored = store.Document(documentId);
    if (!stored || !store.WriteVersion(documentId, stored->version, file))
        return "no version of " + std::to_string(documentId);
    SimDocListing listing;
    if (!listing.List(file))
        return listing.ErrorText();
    std::string text = listing.Text();
    for (const auto& [id, name] : {std::pair{documentId, "D"}, std::pair{pageId, "P"}}) {
        const std::string from = "id=" + std::to_string(id) + " ";
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
            text.replace(at, from.size(), std::string("id=") + name + " ");
    }
    return text;
}

/**
    The shared documents twice over: the targets the engines share (ids from kFirstTargetId) and,
    after them, as many alike ones for the same commands run one after the other on one engine.
*/
class SharedDocuments : public EngineLoadBase
{
protected:
    void SetUp() override
    {
        // Twice as many targets: the second half is the one engine's.
        StartServer(SimEngineLoad::SharedDataSet(2 * kTargets, kSources));
        driver.SetCheckIns([this](int session, int document) { return store->CheckInsBy(session, document); });
    }

    // The work on the second half of the targets, run one command after the other on the engine
    // listening on `port`; every answer without an error.
    void RunOnOneEngine(const std::vector<SimEngineRequest>& shared, int port)
    {
        std::vector<SimEngineRequest> alike;
        for (SimEngineRequest request : shared) {
            request.params[1] = SimValue::Int(static_cast<int>(request.params[1].number) + kTargets);
            request.params[2] = SimValue::Array({SimValue::Int(static_cast<int>(request.params[2].items[0].number) + kTargets)});
            alike.push_back(std::move(request));
        }
        driver.SetScript(alike);
        for (const SimEngineAnswer& answer : driver.RunAgainst("127.0.0.1", port)) {
            SCOPED_TRACE(answer.index);
            EXPECT_EQ(answer.status, 0);
            EXPECT_FALSE(answer.error) << Utf16ToUtf8(answer.error->second);
        }
    }

    // Every target as the engines left it, whole, against its twin as the one engine left it: the
    // same frames, boxes and texts, one version per paste, nothing checked out.
    void ExpectTheTargetsAsOnOneEngine(const std::vector<SimEngineRequest>& work)
    {
        for (int t = 0; t < kTargets; ++t) {
            const int shared = SimEngineLoad::kFirstTargetId + t;
            const int alone = shared + kTargets;
            SCOPED_TRACE(shared);
            const auto pastes = static_cast<int>(std::count_if(work.begin(), work.end(), [&](const SimEngineRequest& request) {
                return request.documents == std::vector<int>{shared};
            }));
            for (const int id : {shared, alone}) {
                const std::optional<SimStoredDocument> stored = store->Document(id);
                ASSERT_TRUE(stored);
                EXPECT_EQ(stored->version, 1 + pastes) << id;
                EXPECT_EQ(stored->puts.size(), static_cast<std::size_t>(pastes)) << id;
                EXPECT_FALSE(stored->checkedOut) << id;
            }
            const std::string engines = ListingOf(*store, folder.Path(), shared, SimEngineLoad::kFirstTargetPageId + t);
            EXPECT_EQ(engines, ListingOf(*store, folder.Path(), alone, SimEngineLoad::kFirstTargetPageId + t + kTargets));
            EXPECT_EQ(std::count(engines.begin(), engines.end(), '\n'), 2 + 2 * pastes) << engines;
        }
        for (int s = 0; s < kSources; ++s)
            EXPECT_FALSE(store->Document(SimEngineLoad::kFirstSourceId + s)->checkedOut) << "a source is only read";
    }
};

class EngineSharedLoad : public SharedDocuments, public ::testing::WithParamInterface<int>
{
};

// N engines, pastes over three shared targets: a target's pastes run one after the other in the
// order they were dispatched, none lost, none twice, and every target ends as with one engine.
TEST_P(EngineSharedLoad, SharedDocumentsEndAsWithOneEngine)
{
    const int engines = GetParam();
    constexpr int kCommands = 12;
    ASSERT_NO_FATAL_FAILURE(StartFleet(engines));
    const std::vector<SimEngineRequest> work = SimEngineLoad::SharedWork(kCommands, kTargets, kSources);

    const double seconds = RunWork(work);
    ASSERT_GT(seconds, 0);
    ExpectEachAnsweredOnceByAll(work.size(), engines);
    // The store saw no refused lock: the server never handed a held document to a second engine.
    for (const std::string& line : server.Journal().Events().Lines())
        EXPECT_EQ(line.rfind("lock-refused ", 0), std::string::npos) << line;

    RunOnOneEngine(work, fleet->Port(0));
    ExpectTheTargetsAsOnOneEngine(work);
    std::cout << engines << " engines: " << kCommands << " pastes over " << kTargets << " documents in " << seconds
              << " s, " << kCommands / seconds << " commands/s\n";
    EXPECT_TRUE(fleet->Stop()) << "every engine ended with code 0";
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineSharedLoad, ::testing::Values(2, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "Engines";
                         });

// An engine dies in the middle of the second of five pastes onto one target, at one of two moments:
// holding the target after its page synchronisation, or once its check-in was stored, before it
// answers. Holding it: its session ends with it, the target is free again and the paste goes to
// the other engine. Checked in: the server knows the work is done and sends it to no other engine.
// Either way the target carries each paste once.
struct EngineDeath
{
    const char* name;
    int code;        // the request whose answer it does not live to see
    bool checkedIn;  // whether the server stored the paste's check-in before
};

void PrintTo(const EngineDeath& death, std::ostream* out)
{
    *out << death.name;
}

class EngineDiesInAPaste : public SharedDocuments, public ::testing::WithParamInterface<EngineDeath>
{
};

TEST_P(EngineDiesInAPaste, EveryPasteIsAppliedOnce)
{
    const EngineDeath& death = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartFleet(2));
    constexpr int kCommands = 5;
    std::vector<SimEngineRequest> work;
    for (int i = 0; i < kCommands; ++i)
        work.push_back(SimEngineLoad::Paste(i % kSources, 0));
    // The engine that sends the second such request is killed once the store answered it.
    auto calls = std::make_shared<std::atomic<int>>(0);
    auto killedPort = std::make_shared<std::atomic<int>>(0);
    server.SetScript(death.code, [this, calls, killedPort](const SimRequest& request) {
        SimAnswer answer = store->Answer(request).value_or(SimAnswer{});
        if (++*calls != 2 || answer.error)
            return answer;
        int port = 0;
        for (const SimRequest& registration : server.Journal().RequestsForCode(kRegisterEngine))
            if (registration.idSesion == request.idSesion)
                port = registration.IntParam(2);
        *killedPort = port;
        answer.hold = [this, port] {
            for (std::size_t i = 0; i < fleet->Size(); ++i)
                if (fleet->Port(i) == port)
                    fleet->Kill(i);
        };
        return answer;
    });
    driver.Dispatch(work);
    ASSERT_TRUE(driver.WaitForAnswers(kCommands, kDeadline)) << driver.Answers().size() << " answered";
    int lost = 0;
    for (const SimEngineAnswer& answer : driver.Answers()) {
        SCOPED_TRACE(answer.index);
        if (answer.checkedInUnanswered) {
            ++lost;
            continue;
        }
        EXPECT_EQ(answer.status, 0);
        EXPECT_FALSE(answer.error) << Utf16ToUtf8(answer.error->second);
    }
    EXPECT_EQ(lost, death.checkedIn ? 1 : 0) << "the killed engine's paste, when it was checked in";
    EXPECT_EQ(driver.PendingDispatch(), 0u);
    EXPECT_EQ(store->Document(SimEngineLoad::kFirstTargetId)->puts.size(), static_cast<std::size_t>(kCommands))
        << "each paste checked in once";

    server.SetScript(death.code, {});
    RunOnOneEngine(work, fleet->Port(0) == *killedPort ? fleet->Port(1) : fleet->Port(0));
    // Only the first target is worked on here: compare it alone.
    const std::string engines =
        ListingOf(*store, folder.Path(), SimEngineLoad::kFirstTargetId, SimEngineLoad::kFirstTargetPageId);
    EXPECT_EQ(engines, ListingOf(*store, folder.Path(), SimEngineLoad::kFirstTargetId + kTargets,
                                 SimEngineLoad::kFirstTargetPageId + kTargets));
    EXPECT_FALSE(store->Document(SimEngineLoad::kFirstTargetId)->checkedOut);
}

INSTANTIATE_TEST_SUITE_P(Moments, EngineDiesInAPaste,
                         ::testing::Values(EngineDeath{"HoldingTheTarget", 53, false},
                                           EngineDeath{"AfterItsCheckIn", kPutDocument, true}),
                         [](const ::testing::TestParamInfo<EngineDeath>& info) { return std::string(info.param.name); });

} // namespace engine_load
} // namespace
