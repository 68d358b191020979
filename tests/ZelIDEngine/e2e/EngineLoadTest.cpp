// Several engines on one simulated content server, as a content server runs them: zelhost processes
// in engine mode each log in, keep their own reverse channel and register; the server spreads its
// work over them. Every command checks one document in; none is lost, none runs twice, nothing stays
// checked out, and no engine logs in or registers again.

#include <signal.h>

#include <chrono>
#include <csignal>
#include <filesystem>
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

class EngineLoad : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        std::signal(SIGPIPE, SIG_IGN);
        ASSERT_TRUE(storeHost.IsLoaded());
        store = std::make_unique<SimDocStore>(folder.Path() / "store");
        SimDocStoreDataSet dataSet;
        ASSERT_TRUE(dataSet.Load(SimEngineLoad::DataSet(kDocuments), *store)) << dataSet.ErrorText();
        store->AddPreset(SimEngineLoad::kPresetId, L"Prensa", 1, L"Calidad de prensa");
        for (int i = 0; i < kDocuments; ++i)
            store->SetPagePresets(SimEngineLoad::kFirstPageId + i, SimEngineLoad::kPresetId, {});
        store->Attach(server);
        ASSERT_TRUE(server.Start()) << server.ErrorText();
        driver.Install();
        SimEngineDemo::RequireCredentials(server, Utf8ToUtf16(kUser), Utf8ToUtf16(kPassword));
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

    static constexpr int kDocuments = 12;

    TestTemporaryHome folder;
    // Before the server, which asks the store from its threads until it stops.
    SimDocStoreHost storeHost;
    std::unique_ptr<SimDocStore> store;
    SimulatedServer server;
    SimEngineDriver driver{server, server.Journal().Events()};
    std::unique_ptr<SimEngineFleet> fleet;
};

TEST_P(EngineLoad, EnginesShareTheWorkAndCheckEveryDocumentInExactlyOnce)
{
    const int engines = GetParam();
    fleet = std::make_unique<SimEngineFleet>(SimEngineFleet::Settings{
        folder.Path() / "fleet", ZEL_HOST_PROGRAM, ZEL_MODEL_PLUGIN_FILE, server.Port(), kUser, kPassword});
    ASSERT_TRUE(fleet->Start(engines)) << fleet->ErrorText();
    ASSERT_TRUE(WaitUntil([&] { return driver.ActiveEngines().size() == static_cast<std::size_t>(engines); },
                          kDeadline));
    ASSERT_TRUE(server.WaitForReverseChannels(engines, kDeadline));

    const Clock::time_point dispatched = Clock::now();
    driver.Dispatch(SimEngineLoad::Work(kDocuments));
    ASSERT_TRUE(driver.WaitForAnswers(kDocuments, kDeadline)) << driver.Answers().size() << " answered";
    const double seconds = std::chrono::duration<double>(Clock::now() - dispatched).count();

    // Every command answered once, without an error, by one of the engines; each engine had a share.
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
    EXPECT_EQ(indexes.size(), static_cast<std::size_t>(kDocuments));
    EXPECT_EQ(byEngine.size(), static_cast<std::size_t>(engines)) << "every engine took work";
    EXPECT_EQ(driver.PendingDispatch(), 0u);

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

} // namespace engine_load
} // namespace
