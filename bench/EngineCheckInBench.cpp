// The engine's page commands end to end, as the content server drives them: zelhost in engine mode
// with the built model plug-in, registered with the simulated content server of this program (its
// document store on a real loopback socket), which sends each command on its own connection and
// waits for the answer. The document is a page document of N pages laid out as the engine demo's
// page 3201 (three text frames, one a tag-word frame, and an advert frame) with a body text frame,
// the text set in three faces (a sans, a serif and a monospaced family), on a master spread whose
// pages carry a coloured band and a folio; each page has the main preset "Prensa" and the extra
// preset "Web", the optimiser at 72 dpi:
//   - 208 applies template 2102 to every page, replaces the tag word, places an advert of its own
//     (a photograph-like picture, JPEG on one page and PNG on the next, of --advert-width x half
//     that, default 800 x 400 pixels, so that the optimiser re-encodes it) on every page's grid, and checks the document in (three preview
//     PDFs per page);
//   - 101 checks every page in again with the PDFs of both presets (three preview PDFs per page);
//   - the anchor: the same 101 with a filter no preset passes (the fetch, synchronisation and put of
//     the same document, without a preview PDF).
// One untimed 208 and 101 warm the engine up. Each iteration is one command on the whole document;
// "page" is the wall time per page, "engine_cpu" and "server_cpu" the processor time per page of
// zelhost and of this program (the simulated server, whose journal keeps every request: a long run
// grows). Arguments: --pages=N (default 50), --advert-width=N (default 800), --flat-adverts (the
// adverts one-colour PNGs, as earlier runs of this bench had them). For interleaved medians:
// --benchmark_min_time=0.01 --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true,
// pinned (taskset -c 6,7). zelhost's standard error goes to host.err in the run's temporary
// folder, shown when a command fails.

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "TestTemporaryHome.h"
#include "WaitUntil.h"
#include "common/VyTextUtils.h"
#include "testing/SimEngineDemo.h"
#include "testing/SimEngineDriver.h"
#include "testing/FreeLoopbackPort.h"
#include "testing/SimulatedServer.h"
#include "testing/SpawnProcess.h"
#include "testing/docstore/SimDocStore.h"
#include "testing/docstore/SimDocStoreDataSet.h"
#include "testing/docstore/SimDocStoreHost.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUser = "engine";
constexpr const char* kPassword = "bench-engine-password";
constexpr int kDocumentId = 2201;
constexpr int kTemplateId = 2102;
constexpr int kFirstPageId = 3201;
constexpr int kFirstAdvertId = 5001;
constexpr int kFirstVirtualPathId = 6001;
constexpr int kPressPreset = 7;
constexpr int kWebPreset = 9;
constexpr int kUnusedPreset = 1;

int& PageCount()
{
    static int pages = 50;
    return pages;
}

int& AdvertWidth()
{
    static int width = 800;
    return width;
}

// --flat-adverts: one-colour PNG adverts instead of photographs.
bool& FlatAdverts()
{
    static bool flat = false;
    return flat;
}

// The engine demo's page 3201 N times with a body frame, text in three faces, on a master with a
// band and a folio; its template 2102, and one advert picture per page.
std::string DataSet(int pages, int advertWidth, bool flatAdverts)
{
    std::string body;
    for (int i = 0; i < 6; ++i)
        body += "Texto de cuerpo con palabras bastantes para llenar una linea o dos de la columna. ";
    std::ostringstream json;
    json << R"({"documents": [
  {"id": 2102, "file": "plantilla-2102.indd", "pages": [{"id": 2121, "frames": [
    {"bounds": [36, 36, 500, 100], "text": "Cabecera nueva", "template": true, "boxId": 21}]}]},
  {"id": )" << kDocumentId << R"(, "type": 1, "file": "pagina-2201.indd",
   "master": {"frames": [{"bounds": [0, 0, 612, 24], "fill": [0.1, 0.3, 0.6]},
                         {"bounds": [280, 760, 340, 780], "text": "\u0018"}]},
   "pages": [)";
    for (int i = 0; i < pages; ++i) {
        const int box = 100 + 10 * i;
        json << (i ? "," : "") << "\n    {\"id\": " << kFirstPageId + i << ", \"frames\": ["
             << "{\"bounds\": [36, 36, 500, 100], \"text\": \"Cabecera vieja\", \"template\": true, \"boxId\": " << box
             << "}, {\"bounds\": [36, 120, 500, 180], \"text\": \"Hoy es [DIA], pagina " << i + 1
             << "\", \"replaceTags\": true, \"font\": \"DejaVu Sans\", \"boxId\": " << box + 1
             << "}, {\"bounds\": [36, 200, 500, 260], \"text\": \"Sin cambio [DIA]\", \"font\": \"DejaVu Sans Mono\", "
             << "\"boxId\": " << box + 2
             << "}, {\"bounds\": [36, 500, 200, 600], \"advert\": 501, \"virtualPath\": 55, \"boxId\": " << box + 3
             << "}, {\"bounds\": [300, 280, 576, 740], \"text\": \"" << body << "pagina " << i + 1
             << "\", \"font\": \"DejaVu Serif\", \"boxId\": " << box + 4 << "}]}";
    }
    json << "]}],\n  \"virtualPaths\": [{\"id\": 55, \"name\": \"anuncio-501.png\", \"width\": 40, \"height\": 20, "
            "\"colour\": \"red\"}";
    for (int i = 0; i < pages; ++i) {
        json << ",\n    {\"id\": " << kFirstVirtualPathId + i << ", \"width\": " << advertWidth
             << ", \"height\": " << std::max(1, advertWidth / 2);
        if (flatAdverts) {
            char colour[8];
            std::snprintf(colour, sizeof colour, "#%02x%02x%02x", (i * 37) & 255, (i * 91 + 60) & 255,
                          (i * 13 + 120) & 255);
            json << ", \"name\": \"anuncio-" << kFirstAdvertId + i << ".png\", \"colour\": \"" << colour << "\"}";
        } else {
            json << ", \"name\": \"anuncio-" << kFirstAdvertId + i << (i % 2 ? ".png" : ".jpg") << "\", \"photo\": true}";
        }
    }
    json << "]}";
    return json.str();
}

SimValue Ints(std::initializer_list<int> values)
{
    std::vector<SimValue> items;
    for (const int value : values)
        items.push_back(SimValue::Int(value));
    return SimValue::Array(std::move(items));
}

// 208 on every page: template 2102, tag word [DIA], the page's advert on a 4 x 4 grid (as the demo).
SimEngineRequest ApplyTemplateRequest(int pages)
{
    std::vector<SimValue> rows;
    for (int i = 0; i < pages; ++i) {
        const SimValue tag = SimValue::Array({SimValue::String(L"[DIA]"), SimValue::String(L"Lunes")});
        const SimValue advert = SimValue::Array(
            {SimValue::Int(kFirstAdvertId + i), SimValue::Int(0), SimValue::Int(3), SimValue::Int(2), SimValue::Int(1),
             SimValue::String(L"REG-" + std::to_wstring(kFirstAdvertId + i)), SimValue::Int(kFirstVirtualPathId + i)});
        rows.push_back(SimValue::Array({SimValue::Int(kFirstPageId + i), SimValue::Int(kTemplateId), SimValue::Int(i + 1),
                                        SimValue::Array({tag}), SimValue::Array({advert}), SimValue::Bool(true),
                                        SimValue::Bool(true), SimValue::Int(4), SimValue::Int(4), SimValue::Int(5000),
                                        SimValue::Int(5000)}));
    }
    return SimEngineRequest::Command(208, {SimValue::Array(std::move(rows)), Ints({9001}), SimValue::Int(0),
                                           SimValue::Int(0)});
}

// 101 on every page with the presets of the filter.
SimEngineRequest CheckInRequest(int pages, std::initializer_list<int> filter)
{
    std::vector<SimValue> rows;
    for (int i = 0; i < pages; ++i)
        rows.push_back(SimValue::Array({SimValue::Int(kFirstPageId + i), Ints(filter), SimValue::Int(12)}));
    return SimEngineRequest::Command(101, {SimValue::Array(std::move(rows))});
}

/**
    The document store with the data set, the simulated server with its engine driver, and zelhost
    in engine mode with the model plug-in, registered before the first benchmark runs.
*/
class EngineRun
{
public:
    EngineRun()
    {
        fs::create_directories(Profile());
        store_ = std::make_unique<SimDocStore>(folder_.Path() / "store");
        SimDocStoreDataSet dataSet;
        if (!dataSet.Load(DataSet(PageCount(), AdvertWidth(), FlatAdverts()), *store_))
            throw std::runtime_error("data set: " + dataSet.ErrorText());
        store_->AddPreset(kPressPreset, L"Prensa", 1, L"Calidad de prensa");
        store_->AddPreset(kWebPreset, L"Web", 1, L"Ficheros ligeros");
        for (int i = 0; i < PageCount(); ++i)
            store_->SetPagePresets(kFirstPageId + i, kPressPreset, {kWebPreset});
        store_->SetPdfOptimizerSetting(72);
        store_->Attach(server_);
        if (!server_.Start())
            throw std::runtime_error("server: " + server_.ErrorText());
        driver_.Install();
        SimEngineDemo::RequireCredentials(server_, Utf8ToUtf16(kUser), Utf8ToUtf16(kPassword));
        port_ = FreeLoopbackPort();
        if (port_ == 0)
            throw std::runtime_error("engine port: no free loopback port");

        std::ostringstream text;
        text << "[HOST]\nHost=127.0.0.1\nPort=" << server_.Port() << "\nScheme=http\nConnectTimeout=5\nIOTimeout=120\n"
             << "[ZelENGINE]\nEngineMode=true\nHost=127.0.0.1\nPort=" << port_ << "\nUsername=" << kUser
             << "\nPassword=" << kPassword << "\n";
        const fs::path config = Profile() / "ZelClient.cfg";
        TestTemporaryHome::WriteFile(config, text.str());
        ::chmod(config.c_str(), 0600);
        std::vector<std::string> environment = InheritedEnvironment({"HOME="});
        environment.push_back("HOME=" + Profile().string());
        const std::string program = ZEL_HOST_PROGRAM;
        pid_ = SpawnProcess(program, {program, "--headless", "--plugin", ZEL_MODEL_PLUGIN_FILE}, environment,
                            folder_.Path())
                   .pid;
        if (pid_ <= 0)
            throw std::runtime_error("zelhost did not start");
        if (!WaitUntil([&] { return driver_.LastEngineId() > 0; }, kEventDeadline))
            throw std::runtime_error("zelhost did not register:\n" + HostErrors());
        // A warm-up round, so that the first timed command does not pay for what an engine does once
        // (loading libraries and fonts, the first log-in).
        for (const SimEngineRequest& request :
             {ApplyTemplateRequest(PageCount()), CheckInRequest(PageCount(), {kPressPreset, kWebPreset})}) {
            if (const std::string failure = Run(request); !failure.empty())
                throw std::runtime_error("warm-up: " + failure);
        }
    }

    ~EngineRun()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            if (!WaitForExit(pid_, kEventDeadline)) {
                ::kill(pid_, SIGKILL);
                (void)WaitForExit(pid_, std::chrono::seconds(10));
            }
        }
        driver_.Stop();
    }

    // Sends the request and waits for its answer; the text of what went wrong, empty on success.
    std::string Run(const SimEngineRequest& request)
    {
        const SimEngineAnswer answer = driver_.Send("127.0.0.1", port_, request, ++sent_);
        if (answer.status != 0)
            return "command " + std::to_string(request.commandType) + ": SOAP status " + std::to_string(answer.status) +
                   " " + answer.faultText;
        if (answer.error)
            return "command " + std::to_string(request.commandType) + ": " + Utf16ToUtf8(answer.error->second) + "\n" +
                   HostErrors();
        return {};
    }

    // CPU seconds zelhost has used so far (all its threads, user and system).
    double HostCpuSeconds() const
    {
        std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The fields after the command name, which is in parentheses and may hold spaces.
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        unsigned long long user = 0, system = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14)
                user = std::strtoull(field.c_str(), nullptr, 10);
            if (i == 15)
                system = std::strtoull(field.c_str(), nullptr, 10);
        }
        return double(user + system) / double(::sysconf(_SC_CLK_TCK));
    }

private:
    fs::path Profile() const { return folder_.Path() / "profile"; }
    std::string HostErrors() const { return TestTemporaryHome::ReadFile(folder_.Path() / "host.err"); }

    TestTemporaryHome folder_;
    // Before the server, which asks the store from its threads until it stops.
    SimDocStoreHost storeHost_;
    std::unique_ptr<SimDocStore> store_;
    SimulatedServer server_;
    SimEngineDriver driver_{server_, server_.Journal().Events()};
    int port_ = 0;
    int sent_ = 0;
    pid_t pid_ = -1;
};

std::unique_ptr<EngineRun>& Run()
{
    static std::unique_ptr<EngineRun> run;
    return run;
}

// CPU seconds this process (the simulated server and its store) has used so far.
double ServerCpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Besides the wall time, the CPU time per page of zelhost ("engine_cpu") and of the simulated server
// ("server_cpu"), less moved by other work on the same cores than the wall time.
void RunCommand(benchmark::State& state, const SimEngineRequest& request)
{
    const double hostBefore = Run()->HostCpuSeconds();
    const double serverBefore = ServerCpuSeconds();
    for (auto _ : state) {
        const std::string failure = Run()->Run(request);
        if (!failure.empty()) {
            state.SkipWithError(failure.c_str());
            return;
        }
    }
    state.counters["page"] = benchmark::Counter(double(PageCount()), benchmark::Counter::kIsIterationInvariantRate |
                                                                         benchmark::Counter::kInvert);
    const double perPage = double(state.iterations()) * PageCount();
    state.counters["engine_cpu"] = (Run()->HostCpuSeconds() - hostBefore) / perPage;
    state.counters["server_cpu"] = (ServerCpuSeconds() - serverBefore) / perPage;
}

void BM_Engine208ApplyTemplateAndCheckIn(benchmark::State& state)
{
    RunCommand(state, ApplyTemplateRequest(PageCount()));
}

void BM_Engine101CheckInWithPreviews(benchmark::State& state)
{
    RunCommand(state, CheckInRequest(PageCount(), {kPressPreset, kWebPreset}));
}

// The anchor: the same check-in without a preview PDF.
void BM_Engine101CheckInNoPreviewAnchor(benchmark::State& state)
{
    RunCommand(state, CheckInRequest(PageCount(), {kUnusedPreset}));
}

BENCHMARK(BM_Engine208ApplyTemplateAndCheckIn)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Engine101CheckInWithPreviews)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Engine101CheckInNoPreviewAnchor)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--pages=", 8) == 0)
            PageCount() = std::clamp(std::atoi(argv[i] + 8), 1, 200);
        if (std::strncmp(argv[i], "--advert-width=", 15) == 0)
            AdvertWidth() = std::clamp(std::atoi(argv[i] + 15), 2, 2000);
        if (std::strcmp(argv[i], "--flat-adverts") == 0)
            FlatAdverts() = true;
    }
    std::signal(SIGPIPE, SIG_IGN);
    benchmark::Initialize(&argc, argv);
    try {
        Run() = std::make_unique<EngineRun>();
    } catch (const std::exception& error) {
        std::cerr << "engine set-up failed: " << error.what() << "\n";
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    Run().reset();
    benchmark::Shutdown();
    return 0;
}
