// Engine mode under a long run: zelhost with the built model plug-in serves the same engine commands
// again and again from the simulated content server (the demo's data set in this process, real
// loopback sockets); what the engine keeps must not grow with the number of commands served.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestTemporaryHome.h"
#include "WaitUntil.h"
#include "common/VyTextUtils.h"
#include "testing/LogFolderLines.h"
#include "testing/SimEngineDemo.h"
#include "testing/SimEngineDriver.h"
#include "testing/SimEventLog.h"
#include "testing/FreeLoopbackPort.h"
#include "testing/SimulatedServer.h"
#include "testing/SpawnProcess.h"
#include "testing/docstore/SimDocStore.h"
#include "testing/docstore/SimDocStoreDataSet.h"
#include "testing/docstore/SimDocStoreHost.h"
#include "testing/docstore/SimEditorPageDocument.h"

namespace {
namespace engine_growth {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kUser = "engine";
constexpr const char* kPassword = "growth-engine-password";

// Resident set size of a process in KB (VmRSS); -1 when unreadable.
long ResidentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// A positive count from the environment (a longer run by hand), else the fallback.
int CountFromEnvironment(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    const int count = value && *value ? std::atoi(value) : 0;
    return count > 0 ? count : fallback;
}

// "name=value" words of a status line as numbers.
std::map<std::string, long> StatusCounts(const std::string& line)
{
    std::map<std::string, long> counts;
    std::istringstream words(line.substr(line.find(':') + 1));
    for (std::string word; words >> word;) {
        const std::size_t equals = word.find('=');
        if (equals != std::string::npos)
            counts[word.substr(0, equals)] = std::strtol(word.c_str() + equals + 1, nullptr, 10);
    }
    return counts;
}

/**
    The demo's data set in a store of this process, the simulated server with its engine driver,
    and zelhost in engine mode with the model plug-in, registered before the case starts. The case
    sends the requests itself, each on its own connection, and asks zelhost for its live object
    counts through the status request file (the answer is a "status:" line of its journal).
*/
class EngineGrowth : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::signal(SIGPIPE, SIG_IGN);
        fs::create_directories(Profile());
        storeHost.emplace();
        ASSERT_TRUE(storeHost->IsLoaded());
        store = std::make_unique<SimDocStore>(folder.Path() / "store");
        SimDocStoreDataSet dataSet;
        ASSERT_TRUE(dataSet.Load(SimEngineDemo::DataSet(), *store)) << dataSet.ErrorText();
        // As zel_simserver's engine demo: the PDF commands' page document and presets.
        ASSERT_TRUE(SimEditorPageDocument::Add(*store, folder.Path()));
        store->AddPreset(9, L"Web", 1, L"Ficheros ligeros");
        store->SetPagePresets(3201, SimEditorPageDocument::kPresetId, {9});
        store->SetPdfOptimizerSetting(72);
        store->SetPagePresets(SimEngineDemo::kEditorPageId, SimEngineDemo::kEditorPresetId, {});
        store->Attach(server);
        ASSERT_TRUE(server.Start()) << server.ErrorText();
        driver.Install();
        SimEngineDemo::RequireCredentials(server, Utf8ToUtf16(kUser), Utf8ToUtf16(kPassword));
        engine = FreeLoopbackPort();
        ASSERT_NE(engine, 0) << "no free loopback port for the engine";

        std::ostringstream text;
        text << "[HOST]\nHost=127.0.0.1\nPort=" << server.Port() << "\nScheme=http\nConnectTimeout=5\nIOTimeout=30\n"
             << "[ZelENGINE]\nEngineMode=true\nHost=127.0.0.1\nPort=" << engine << "\nUsername=" << kUser
             << "\nPassword=" << kPassword << "\n";
        const fs::path config = Profile() / "ZelClient.cfg";
        TestTemporaryHome::WriteFile(config, text.str());
        ::chmod(config.c_str(), 0600);
        std::vector<std::string> environment = InheritedEnvironment({"HOME=", "ZELHOST_"});
        environment.push_back("HOME=" + Profile().string());
        environment.push_back("ZELHOST_JOURNAL=" + JournalFile().string());
        environment.push_back("ZELHOST_TEST_STATUS=" + StatusRequestFile().string());
        const std::string program = ZEL_HOST_PROGRAM;
        pid = SpawnProcess(program, {program, "--headless", "--plugin", ZEL_MODEL_PLUGIN_FILE}, environment,
                           folder.Path())
                  .pid;
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(WaitUntil([&] { return driver.LastEngineId() > 0; }, kEventDeadline)) << "no registration";
    }

    void TearDown() override
    {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            if (!WaitForExit(pid, kEventDeadline)) {
                ::kill(pid, SIGKILL);
                (void)WaitForExit(pid, 10s);
            }
        }
        driver.Stop();
        if (HasFailure())
            ADD_FAILURE() << "zelhost standard error:\n" << TestTemporaryHome::ReadFile(folder.Path() / "host.err");
    }

    fs::path Profile() const { return folder.Path() / "profile"; }
    fs::path JournalFile() const { return folder.Path() / "host.journal"; }
    fs::path StatusRequestFile() const { return folder.Path() / "status-request"; }

    // The demo's eight commands, in the demo's order; with ZEL_ENGINE_GROWTH_CODE only that one
    // (208, 101 and 236 stand alone). Each round's related editor round trip makes a new editor
    // document (7001, 7002, ...): that round's merge names it.
    std::vector<SimEngineRequest> Round(int round) const
    {
        const int only = CountFromEnvironment("ZEL_ENGINE_GROWTH_CODE", 0);
        std::vector<SimEngineRequest> requests;
        for (SimEngineRequest request : SimEngineDemo::EngineRequests()) {
            if (request.commandType == SimEngineDemo::kUnknownCode || (only != 0 && request.commandType != only))
                continue;
            if (request.commandType == 285)
                request.params.at(4) = SimValue::Int(SimEngineDemo::kEditorDocumentId + round);
            requests.push_back(std::move(request));
        }
        return requests;
    }

    // Sends every command of the round; each must be answered, and none with an error in the first
    // round (later ones too, but a failure there is reported, not fatal: growth is what is checked).
    void RunRound(int round)
    {
        for (const SimEngineRequest& request : Round(round)) {
            const SimEngineAnswer answer = driver.Send("127.0.0.1", engine, request, ++sent);
            ASSERT_EQ(answer.status, 0) << "command " << request.commandType << " in round " << round << ": "
                                        << answer.faultText;
            ASSERT_EQ(answer.runStatus, 3) << "command " << request.commandType << " in round " << round;
            EXPECT_FALSE(answer.error) << "command " << request.commandType << " in round " << round << ": "
                                       << Utf16ToUtf8(answer.error->second);
        }
    }

    // zelhost's live object counts, from the status line its journal gets once asked.
    std::map<std::string, long> HostCounts()
    {
        const auto statusLines = [&] {
            std::vector<std::string> found;
            for (const std::string& line : ReadFileLines(JournalFile())) {
                if (line.rfind("status: ", 0) == 0)
                    found.push_back(line);
            }
            return found;
        };
        const std::size_t before = statusLines().size();
        TestTemporaryHome::WriteFile(StatusRequestFile(), "status\n");
        std::vector<std::string> lines;
        if (!WaitUntil([&] { return (lines = statusLines()).size() > before; }, kEventDeadline)) {
            ADD_FAILURE() << "zelhost journaled no status line";
            return {};
        }
        return StatusCounts(lines.back());
    }

    TestTemporaryHome folder;
    // Before the server, which asks the store from its threads until it stops.
    std::optional<SimDocStoreHost> storeHost;
    std::unique_ptr<SimDocStore> store;
    SimulatedServer server;
    SimEngineDriver driver{server, server.Journal().Events()};
    int engine = 0;
    int sent = 0;
    pid_t pid = -1;
};

// After a warm-up of N rounds of the eight commands, 4N more rounds leave zelhost holding the same
// objects (host objects, databases, documents, undo steps, journal entries) and about the same
// resident memory. ZEL_ENGINE_GROWTH_ROUNDS sets N (a long run by hand: 25 makes 1,000 commands
// measured after the first 200); the counts and resident sizes are printed.
TEST_F(EngineGrowth, ServingTheCommandsAgainAndAgainKeepsNoMoreThanAfterAWarmUp)
{
    const int warmUp = CountFromEnvironment("ZEL_ENGINE_GROWTH_ROUNDS", 2);
    int round = 0;
    for (; round < warmUp; ++round)
        ASSERT_NO_FATAL_FAILURE(RunRound(round));
    const std::map<std::string, long> warm = HostCounts();
    const long warmKb = ResidentKb(pid);
    ASSERT_FALSE(warm.empty());
    for (; round < 5 * warmUp; ++round) {
        ASSERT_NO_FATAL_FAILURE(RunRound(round));
        std::cout << "zelhost resident after " << sent << " commands: " << ResidentKb(pid) << " KB\n";
    }
    const std::map<std::string, long> after = HostCounts();
    const long afterKb = ResidentKb(pid);
    const int measured = 4 * warmUp * static_cast<int>(Round(0).size());
    std::cout << "zelhost resident after " << sent - measured << " commands: " << warmKb << " KB; after " << sent
              << ": " << afterKb << " KB (" << (afterKb - warmKb) * 1.0 / measured << " KB per command)\n";

    for (const auto& [name, count] : warm)
        std::cout << "  " << name << ": " << count << " -> " << (after.count(name) ? after.at(name) : -1) << "\n";
    ASSERT_EQ(after.size(), warm.size());
    for (const auto& [name, count] : warm) {
        SCOPED_TRACE(name);
        // A document closed after its command, an undo step or a journal entry kept per command
        // grows these by at least one per round; a host object made late by a connection thread
        // may still be on its way out.
        const long slack = name == "bosses" ? 4 : 0;
        EXPECT_LE(after.at(name), count + slack) << "before: " << count << ", after " << measured << " more commands";
    }
    EXPECT_EQ(after.at("documents"), 0);
    // Generous, as the heap's own layout moves by some hundred KB: at the default length only a gross
    // leak (over 30 KB per command) fails here; the counts above are the fine check. Over 1,000
    // commands (ZEL_ENGINE_GROWTH_ROUNDS=25) it is the limit a long run is held to.
    EXPECT_LT(afterKb - warmKb, 2048) << "resident KB before " << warmKb << ", after " << afterKb;
}

} // namespace engine_growth
} // namespace
