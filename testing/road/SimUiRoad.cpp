/*
 * Runs a host process with its plug-ins against simulated services, and lets a test talk to the
 * listener inside that host. Start brings up the services, writes their ports into a profile and
 * spawns the host; WaitReady then polls the listener until it accepts requests. The host is
 * observed through files in the road's folder (journal, log, standard error) and through its exit
 * code, which WaitExit keeps once it is known. Documents handed to ServeDocument are shared with
 * the content server's download script under a mutex.
 */
#include "testing/road/SimUiRoad.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <thread>
#include <utility>

#include "soapKelMiniSSvrProxy.h"
#include "testing/FreeLoopbackPort.h"
#include "testing/LogFolderLines.h"
#include "testing/SpawnProcess.h"

extern char** environ;

namespace
{
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kDownloadDoc = 49;
// The start-up alert of a UI plug-in whose listener did not start (its port taken, say).
constexpr const char* kListenerFailedAlert = "alert: startup-modal \"Error initializing client comunications.";

// The process id separates test programs running at once, and the counter separates roads within
// one program, as in "zel-ui-road-4120-0" and "zel-ui-road-4120-1". Process ids are reused, so a
// folder left under the same name is removed first.
fs::path NewFolder()
{
    static std::atomic<int> counter{0};
    const fs::path folder =
        fs::temp_directory_path() / ("zel-ui-road-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(folder);
    fs::create_directories(folder / "profile");
    return folder;
}
} // namespace

SimUiRoad::SimUiRoad(SimUiRoadOptions options) : options_(std::move(options)), folder_(NewFolder()) {}

// The host goes first, because it may still use the local service and the folder. SIGKILL cannot
// be ignored, so the blocking waitpid ends and leaves no zombie. The error_code overload of
// remove_all reports a failure without throwing out of the destructor.
SimUiRoad::~SimUiRoad()
{
    if (pid_ > 0 && !exitCode_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    local_.Stop();
    std::error_code error;
    fs::remove_all(folder_, error);
}

bool SimUiRoad::Fail(const std::string& text)
{
    errorText_ = text;
    return false;
}

// The order matters: both services must be listening before WriteProfile, which writes their
// ports, and the profile must be complete before the host is spawned with it. The first failure
// ends the start and leaves its reason in ErrorText.
bool SimUiRoad::Start()
{
    if (!server_.Start())
        return Fail("simulated content server: " + server_.ErrorText());
    local_.SetAnswer(options_.session);
    if (!local_.Start())
        return Fail("local client service: " + local_.ErrorText());
    localPort1_ = options_.localPort1 != 0 ? options_.localPort1 : FreeLoopbackPort();
    if (localPort1_ == 0)
        return Fail("no free loopback port for the listener");
    WriteProfile();
    return SpawnHost();
}

void SimUiRoad::WriteProfile()
{
    std::ostringstream text;
    // The engine section gets a free port on which this road starts nothing.
    text << "[HOST]\nHost=127.0.0.1\nPort=" << server_.Port() << "\nScheme=http\nConnectTimeout=5\nIOTimeout=10\n"
         << "LocalPort1=" << localPort1_ << "\nLocalPort2=" << local_.Port() << "\n"
         << "[ZelENGINE]\nEngineMode=" << (options_.engineMode ? "true" : "false")
         << "\nHost=127.0.0.1\nPort=" << FreeLoopbackPort() << "\n";
    const fs::path config = Profile() / "ZelClient.cfg";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // mode changes and before the host starts.
    std::ofstream(config) << text.str();
    ::chmod(config.c_str(), 0600);

    // Written even without answers, as an empty file, because SpawnHost always passes its path.
    // Answers 1 and 2 give the lines "1" and "2".
    std::ofstream script(folder_ / "alert-script.txt");
    for (const int answer : options_.alertAnswers)
        script << answer << "\n";
}

bool SimUiRoad::SpawnHost()
{
    std::vector<std::string> environment = InheritedEnvironment({"HOME=", "ZELHOST_", "DISPLAY="});
    // HOME points into the road's folder, so what the host keeps under its home directory goes
    // away with the road.
    environment.push_back("HOME=" + Profile().string());
    const char* display = std::getenv("DISPLAY");
    if (options_.interactive && display != nullptr)
        environment.push_back(std::string("DISPLAY=") + display);

    std::vector<std::string> arguments = {options_.hostProgram.string()};
    if (!options_.interactive)
        arguments.push_back("--headless");
    arguments.insert(arguments.end(), {"--profile", Profile().string(), "--journal", (folder_ / "host.journal").string(),
                                       "--alert-script", (folder_ / "alert-script.txt").string(), "--plugin",
                                       options_.modelPlugIn.string()});
    // The --plugin options follow the load order: the model plug-in, then the add-ins in their
    // given order, then the UI plug-in.
    for (const fs::path& addIn : options_.addIns)
        arguments.insert(arguments.end(), {"--plugin", addIn.string()});
    arguments.insert(arguments.end(), {"--plugin", options_.uiPlugIn.string()});
    for (const fs::path& document : options_.openDocuments)
        arguments.insert(arguments.end(), {"--open", document.string()});
    const SpawnedProcess spawned = SpawnProcess(options_.hostProgram, arguments, environment, folder_);
    // A failed spawn leaves pid_ negative, which the destructor, WaitExit and Terminate take to
    // mean that there is no process to signal or wait for.
    pid_ = spawned.pid;
    if (pid_ < 0)
        return Fail(spawned.error);
    return true;
}

std::string SimUiRoad::Endpoint() const
{
    return "http://127.0.0.1:" + std::to_string(localPort1_);
}

std::unique_ptr<KelMiniSSvrProxy> SimUiRoad::MakeProxy() const
{
    auto proxy = std::make_unique<KelMiniSSvrProxy>();
    proxy->connect_timeout = 10;
    proxy->send_timeout = 10;
    proxy->recv_timeout = 10;
    // Without this flag, sending to a listener that has closed the connection would raise SIGPIPE
    // and end the test program; with it the call returns an error.
    proxy->socket_flags = MSG_NOSIGNAL;
    return proxy;
}

// The time-out is checked only before each attempt, so a call in progress can run past it. A
// time-out of 0 returns none without asking.
std::optional<long long> SimUiRoad::WaitReady(std::chrono::milliseconds timeout)
{
    const std::string endpoint = Endpoint();
    for (const Clock::time_point end = Clock::now() + timeout; Clock::now() < end;
         std::this_thread::sleep_for(std::chrono::milliseconds(50))) {
        // Neither an ended host nor a listener that failed to start ever answers.
        if (WaitExit(std::chrono::milliseconds(0)) || ListenerFailed())
            return std::nullopt;
        // Each attempt uses a new proxy, so a failed connection leaves no state for the next one.
        // The proxy's context owns the answer, so m_Hwnd is copied out before the proxy goes. A
        // refused connection is normal while the host starts, hence the short connect time-out.
        const std::unique_ptr<KelMiniSSvrProxy> proxy = MakeProxy();
        proxy->connect_timeout = 1;
        mkel__AreYouReady_Request request;
        request.soap = nullptr;
        mkel__Response answer{};
        if (proxy->Command(endpoint.c_str(), nullptr, &request, answer) != SOAP_OK || answer._response == nullptr)
            continue;
        // An answer of another type gives null here and, like a listener that is not ready yet,
        // leads to another attempt after the pause.
        const auto* ready = dynamic_cast<const mkel__AreYouReady_Response*>(answer._response);
        if (ready != nullptr && ready->m_bReady)
            return ready->m_Hwnd;
    }
    return std::nullopt;
}

bool SimUiRoad::ListenerFailed() const
{
    const std::vector<std::string> journal = HostJournal();
    return std::any_of(journal.begin(), journal.end(), [](const std::string& line) {
        // rfind with position 0 can match only at the start of the line, so the alert text quoted
        // further along in another line does not count.
        return line.rfind(kListenerFailedAlert, 0) == 0;
    });
}

// A child's status can be collected only once, so a known exit code is returned from exitCode_
// without waiting again.
std::optional<int> SimUiRoad::WaitExit(std::chrono::milliseconds timeout)
{
    if (exitCode_ || pid_ <= 0)
        return exitCode_;
    exitCode_ = WaitForExit(pid_, timeout);
    return exitCode_;
}

std::optional<int> SimUiRoad::Terminate(std::chrono::milliseconds timeout)
{
    // A host whose exit code is known gets no signal, since its process id may by then belong to
    // another process.
    if (pid_ > 0 && !exitCode_)
        ::kill(pid_, SIGTERM);
    return WaitExit(timeout);
}

std::vector<std::string> SimUiRoad::HostJournal() const
{
    return ReadFileLines(folder_ / "host.journal");
}

std::vector<std::string> SimUiRoad::PlugInLog() const
{
    return ReadLogFolderLines(Profile() / "zellogs", "zelplugin");
}

bool SimUiRoad::WaitForJournal(const std::string& part, std::chrono::milliseconds timeout) const
{
    const Clock::time_point end = Clock::now() + timeout;
    // The journal is read at least once, even with a time-out of 0, and from its beginning each
    // time, so a line written before the call also counts.
    do {
        for (const std::string& line : HostJournal()) {
            if (line.find(part) != std::string::npos)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (Clock::now() < end);
    return false;
}

std::string SimUiRoad::HostStderr() const
{
    // If the file cannot be opened, the result is an empty string, so Report still works when the
    // host never started.
    std::ifstream in(folder_ / "host.err");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string SimUiRoad::Report() const
{
    std::string report = "host journal:\n";
    for (const std::string& line : HostJournal())
        report += "  " + line + "\n";
    report += "plug-in log:\n";
    for (const std::string& line : PlugInLog())
        report += "  " + line + "\n";
    return report + "zelhost standard error:\n" + HostStderr();
}

void SimUiRoad::ServeDocument(const std::wstring& serverName, std::string bytes)
{
    const std::lock_guard lock(servedMutex_);
    // One script serves all documents and is installed with the first. It looks in served_ at each
    // request, so later calls need only add to the map; serving a name again replaces its bytes.
    if (served_.empty())
        server_.SetScript(kDownloadDoc, [this](const SimRequest& request) {
            // A request without parameters is looked up under the empty name and so normally ends
            // in error 14.
            const std::wstring name =
                request.params && !request.params->items.empty() ? request.params->items[0].text : std::wstring();
            const std::lock_guard served(servedMutex_);
            const auto file = served_.find(name);
            if (file == served_.end())
                return SimAnswer::Error(14, L"No such file");
            const std::string narrow(name.begin(), name.end());
            // The text beside the bytes is the name and the size: three bytes served as L"a.indd"
            // give "a.indd:3".
            return SimAnswer::Data(
                {SimValue::File("bin", narrow + ":" + std::to_string(file->second.size()), file->second, name)});
        });
    served_[serverName] = std::move(bytes);
}
