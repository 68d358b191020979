/*
 * Launches host processes that act as engines, each with a profile folder and loopback port of its
 * own, and reaps them again. Start prepares folder, port, configuration and environment for one
 * engine after another and lists it once its process runs; the other methods work on that list. A
 * pid above 0 marks an engine that has not been waited for. Stop and Kill reset it to -1, which
 * keeps a later Stop, the destructor or CpuSeconds from touching a process number the system may
 * have given away since.
 */
#include "testing/SimEngineFleet.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "testing/FreeLoopbackPort.h"
#include "testing/SpawnProcess.h"

namespace {

// Clock ticks a process has run, user and system, from /proc; 0 when it cannot be read.
unsigned long long ProcessTicks(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name may itself hold a ')', so the last one on the line is taken as its end.
    const std::size_t name = text.rfind(')');
    if (name == std::string::npos)
        return 0;
    // The fields after the command name, which is in parentheses and may hold spaces: utime and
    // stime are the 14th and 15th of the line.
    std::istringstream fields(text.substr(name + 2));
    std::string field;
    unsigned long long ticks = 0;
    // Counting starts at 3 because name + 2 skips the ") " that closes field 2; the first word
    // read is field 3.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14 || i == 15)
            ticks += std::strtoull(field.c_str(), nullptr, 10);
    }
    return ticks;
}

} // namespace

SimEngineFleet::SimEngineFleet(Settings settings) : settings_(std::move(settings)) {}

SimEngineFleet::~SimEngineFleet()
{
    Stop(std::chrono::seconds(30));
}

bool SimEngineFleet::Start(int count)
{
    for (int i = 0; i < count; ++i) {
        Engine engine;
        // Numbers go on from the engines already listed: Start(2) called twice makes engine-1 to
        // engine-4, and index 0 is engine-1.
        engine.folder = settings_.folder / ("engine-" + std::to_string(engines_.size() + 1));
        const std::filesystem::path profile = engine.folder / "profile";
        std::error_code error;
        std::filesystem::create_directories(profile, error);
        engine.port = FreeLoopbackPort();
        if (error || engine.port == 0) {
            errorText_ = "no profile folder or free port for engine " + std::to_string(engines_.size() + 1);
            return false;
        }
        const std::filesystem::path config = profile / "ZelClient.cfg";
        {
            // The engine's password is in the profile: only its owner may read it.
            std::ofstream out(config, std::ios::trunc);
            out << "[HOST]\nHost=127.0.0.1\nPort=" << settings_.serverPort << "\nScheme=http\nConnectTimeout=5\nIOTimeout="
                << settings_.ioTimeoutSeconds << "\n[ZelENGINE]\nEngineMode=true\nHost=127.0.0.1\nPort=" << engine.port
                << "\nUsername=" << settings_.user << "\nPassword=" << settings_.password << "\n";
        }
        ::chmod(config.c_str(), 0600);
        std::vector<std::string> environment = InheritedEnvironment({"HOME=", "ZELHOST_"});
        environment.push_back("HOME=" + profile.string());
        const std::string program = settings_.hostProgram.string();
        const SpawnedProcess spawned = SpawnProcess(
            program, {program, "--headless", "--plugin", settings_.pluginFile.string()}, environment, engine.folder);
        if (spawned.pid <= 0) {
            // The failed engine is not listed, while those started before it stay listed and run
            // on until Stop or Kill.
            errorText_ = spawned.error;
            return false;
        }
        engine.pid = spawned.pid;
        engines_.push_back(std::move(engine));
    }
    return true;
}

bool SimEngineFleet::Stop(std::chrono::milliseconds wait)
{
    // Every engine gets its signal before the first wait, so that they shut down side by side.
    for (const Engine& engine : engines_) {
        if (engine.pid > 0)
            ::kill(engine.pid, SIGTERM);
    }
    bool clean = true;
    for (Engine& engine : engines_) {
        if (engine.pid <= 0)
            continue;
        // The wait begins anew for each engine, so the whole call may take several times as long
        // as `wait`.
        std::optional<int> code = WaitForExit(engine.pid, wait);
        if (!code) {
            ::kill(engine.pid, SIGKILL);
            code = WaitForExit(engine.pid, std::chrono::seconds(10));
        }
        // An empty code compares unequal to 0, so an engine whose end was not seen makes the
        // result false too.
        clean = clean && code == 0;
        engine.pid = -1;
    }
    return clean;
}

void SimEngineFleet::Kill(std::size_t index)
{
    Engine& engine = engines_.at(index);
    if (engine.pid <= 0)
        return;
    ::kill(engine.pid, SIGKILL);
    (void)WaitForExit(engine.pid, std::chrono::seconds(10));
    engine.pid = -1;
}

std::string SimEngineFleet::Errors(std::size_t index) const
{
    std::ifstream in(engines_.at(index).folder / "host.err", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

double SimEngineFleet::CpuSeconds() const
{
    unsigned long long ticks = 0;
    // Stopped and killed engines drop out of the sum, so take the reading before Stop.
    for (const Engine& engine : engines_) {
        if (engine.pid > 0)
            ticks += ProcessTicks(engine.pid);
    }
    // At 100 ticks a second, 250 ticks give 2.5 seconds.
    return static_cast<double>(ticks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}
