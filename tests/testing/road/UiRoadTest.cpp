// The road end to end: zelhost with the model and UI plug-ins, headless, the simulated content
// server and local client service behind it, and requests posted to the UI plug-in's local listener
// through the generated mkel proxy and as raw envelopes through curl.

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WaitUntil.h"
#include "soapKelMiniSSvrProxy.h"
#include "testing/SimListenSocket.h"
#include "testing/SpawnProcess.h"
#include "testing/road/SimUiRoad.h"

namespace
{
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Each test prepares a road, starts the host with both plug-ins and waits until the journal says
// the main loop runs. The tests cover a normal interactive session, a start without a session,
// engine mode and a listener port that is already taken. Whether the listener is there is asked
// through WaitReady, while the idle task, alerts and shut-down order are read from the host's
// journal and the plug-in's log. Lines about shut-down exist only after Terminate, so those checks
// come last.
constexpr auto kDeadline = kEventDeadline;
// The stand-in's main window handle 0x00007FFE80001234: its low 32 bits as a signed int.
constexpr long long kAnsweredHandle = -2147478988LL;

// The settings the tests share. A test that needs engine mode or a certain port changes its own
// copy before the road is made.
SimUiRoadOptions Options()
{
    SimUiRoadOptions options;
    options.hostProgram = ZEL_HOST_PROGRAM;
    options.modelPlugIn = ZEL_MODEL_PLUGIN_FILE;
    options.uiPlugIn = ZEL_PLUGIN_FILE;
    return options;
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadText(const fs::path& file)
{
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the program with the arguments (no shell), its output files in the new folder `output`; its
// standard output, none when it fails or is still running at the deadline.
std::optional<std::string> RunProgram(const std::vector<std::string>& arguments, const fs::path& output)
{
    fs::create_directories(output);
    // The first argument is the program and also stays in the list, as its own argument zero.
    const SpawnedProcess child = SpawnProcess(arguments.at(0), arguments, InheritedEnvironment({}), output);
    const std::optional<int> exitCode = WaitForExit(child.pid, kDeadline);
    // The pid check matters: kill with 0 or -1 would signal a whole group of processes instead of
    // one child. After the kill a second wait lets the child end, and exitCode stays empty.
    if (child.pid > 0 && !exitCode) {
        ::kill(child.pid, SIGKILL);
        (void)WaitForExit(child.pid, kDeadline);
    }
    // An empty optional is unequal to 0 too, so this one test covers a non-zero exit as well as a
    // program that ran into the deadline.
    if (exitCode != 0)
        return std::nullopt;
    return ReadText(output / "host.out");
}

// Index of the first line containing the part, or npos. As npos is the largest size_t, an "is
// before" comparison also holds when the second line is missing, so callers check that it was
// found as well.
std::size_t IndexOf(const std::vector<std::string>& lines, const std::string& part)
{
    const auto found =
        std::find_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; });
    return found == lines.end() ? std::string::npos : static_cast<std::size_t>(found - lines.begin());
}

class UiRoadTest : public ::testing::Test
{
protected:
    // Without this, writing to a connection the other side has closed would end the test process
    // by signal; with it the write just fails.
    static void SetUpTestSuite() { std::signal(SIGPIPE, SIG_IGN); }

    void TearDown() override
    {
        // A test can fail before it has made a road, and then there is nothing to report on.
        if (HasFailure() && road_)
            ADD_FAILURE() << road_->Report();
    }

    // For tests that need nothing between making the road and starting it. Those that put files
    // into the profile or change the local client service first fill road_ themselves.
    void Start(SimUiRoadOptions options = Options())
    {
        road_.emplace(std::move(options));
        ASSERT_TRUE(road_->Start()) << road_->ErrorText();
    }

    std::optional<SimUiRoad> road_;
};

TEST_F(UiRoadTest, ReadinessThroughTheProxyAndCurlThenCloseSessionThenSigterm)
{
    road_.emplace(Options());
    // Left-overs of the last session in the user's repository (the login name the simulated server
    // answers, "prueba"): emptied, the folders kept.
    const fs::path repository = road_->Profile() / "Zel-LOCAL" / "prueba";
    // Each folder gets a file inside a subfolder and a loose one, so the clean-up has to remove
    // whole trees as well as single files.
    for (const char* folder : {"SoloLectura", "Temp"}) {
        fs::create_directories(repository / folder / "p12");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the host starts.
        std::ofstream(repository / folder / "p12" / "page.indd") << "old";
        std::ofstream(repository / folder / "left.txt") << "old";
    }
    ASSERT_TRUE(road_->Start()) << road_->ErrorText();
    ASSERT_EQ(road_->WaitReady(kDeadline), kAnsweredHandle);
    // The listener answers while start-up still runs: its journal is whole once the loop runs.
    ASSERT_TRUE(road_->WaitForJournal("loop: running", kDeadline));
    for (const char* folder : {"SoloLectura", "Temp"}) {
        EXPECT_TRUE(fs::is_directory(repository / folder)) << folder;
        EXPECT_TRUE(fs::is_empty(repository / folder)) << folder;
    }
    {
        const std::vector<std::string> journal = road_->HostJournal();
        EXPECT_NE(IndexOf(journal, "workspace: user name \"prueba\" in transaction depth 1"), std::string::npos);
        EXPECT_NE(IndexOf(journal, "workspace: option off"), std::string::npos);
    }

    // A raw SOAP 1.1 envelope posted with curl, the answer read with xmllint.
    const fs::path body = road_->Folder() / "ready.xml";
    // The command element is declared with a general name, so xsi:type is what says which request
    // it is. The temporary stream has written and closed the file before curl opens it.
    std::ofstream(body) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:mkel=\"urn:kelstream-mini\">"
                           "<SOAP-ENV:Body><mkel:Command><command xsi:type=\"mkel:AreYouReady-Request\"/>"
                           "</mkel:Command></SOAP-ENV:Body></SOAP-ENV:Envelope>";
    const fs::path answer = road_->Folder() / "ready-answer.xml";
    // The leading @ makes curl send the file's content, and --data-binary leaves its line breaks
    // alone. The answer goes to a file, so the returned output may be empty; the check is only
    // that the program ended with 0.
    ASSERT_TRUE(RunProgram({"curl", "--silent", "--show-error", "--max-time", "10", "--header",
                     "Content-Type: text/xml; charset=utf-8", "--data-binary", "@" + body.string(), "--output",
                     answer.string(), road_->Endpoint()},
                    road_->Folder() / "curl"));
    // local-name() finds the element whatever its namespace prefix, and string() gives an empty
    // text when it is missing. A failed xmllint run gives a marker text, which then shows up in
    // the failed comparison.
    const auto field = [&](const char* name) {
        std::string value = RunProgram({"xmllint", "--xpath", std::string("string(//*[local-name()='") + name + "'])",
                                        answer.string()},
                                       road_->Folder() / "xmllint")
                                .value_or("(xmllint failed)");
        // xmllint ends its output with a line break, which would spoil the exact comparisons
        // below.
        while (!value.empty() && value.back() == '\n')
            value.pop_back();
        return value;
    };
    EXPECT_EQ(field("m-bReady"), "true") << ReadText(answer);
    EXPECT_EQ(field("m-Hwnd"), std::to_string(kAnsweredHandle)) << ReadText(answer);

    // The close-session request with no document open asks nothing and answers no error.
    {
        const auto proxy = road_->MakeProxy();
        mkel__ClientCloseSession_Request request;
        mkel__Response response{};
        // Checks the transport first, then that an answer object came, and only then looks into it
        // for an error.
        ASSERT_EQ(proxy->Command(road_->Endpoint().c_str(), nullptr, &request, response), SOAP_OK);
        ASSERT_NE(response._response, nullptr);
        EXPECT_EQ(response._response->m_Error, nullptr);
    }

    // The host must have ended before the journal and log are read, since the idle task is removed
    // during shut-down.
    ASSERT_EQ(road_->Terminate(kDeadline), 0) << road_->HostStderr();
    const std::vector<std::string> journal = road_->HostJournal();
    const std::size_t installed = IndexOf(journal, "idle: installed \"0x186200kVyIdleTaskKey\"");
    const std::size_t uninstalled = IndexOf(journal, "idle: uninstalled \"0x186200kVyIdleTaskKey\"");
    EXPECT_NE(installed, std::string::npos);
    EXPECT_NE(uninstalled, std::string::npos);
    EXPECT_LT(IndexOf(journal, "loop: running"), uninstalled);
    EXPECT_EQ(IndexOf(journal, "alert:"), std::string::npos) << "an interactive start-up raises no alert";
    const std::vector<std::string> log = road_->PlugInLog();
    const std::size_t idleRemoved = IndexOf(log, "Idle task uninstalled");
    const std::size_t listenerStopped = IndexOf(log, "Local listener stopped");
    // Both lines must have been found before their order means anything: a missing listener line
    // would give npos and pass the comparison.
    ASSERT_NE(idleRemoved, std::string::npos);
    ASSERT_NE(listenerStopped, std::string::npos);
    EXPECT_LT(idleRemoved, listenerStopped) << "the idle task is removed before the listener stops";
}

TEST_F(UiRoadTest, WithoutASessionThePlugInIsStandaloneWithoutListenerOrIdleTask)
{
    road_.emplace(Options());
    const fs::path temp = road_->Profile() / "Zel-LOCAL" / "prueba" / "Temp";
    fs::create_directories(temp);
    std::ofstream(temp / "left.txt") << "old";
    // The faulting local client service leaves the plug-in without a session. It has to be set
    // before the start, as the plug-in settles its mode during start-up.
    road_->LocalClient().SetMode(SimLocalClientService::Mode::Fault);
    ASSERT_TRUE(road_->Start()) << road_->ErrorText();
    ASSERT_TRUE(road_->WaitForJournal("loop: running", kDeadline));
    // The loop already runs here, so a short wait is enough to show that no listener answers; the
    // full deadline would only slow the test.
    EXPECT_FALSE(road_->WaitReady(500ms)) << "no listener in standalone mode";
    ASSERT_EQ(road_->Terminate(kDeadline), 0) << road_->HostStderr();

    const std::vector<std::string> journal = road_->HostJournal();
    EXPECT_EQ(IndexOf(journal, "0x186200kVyIdleTaskKey"), std::string::npos);
    EXPECT_EQ(IndexOf(journal, "workspace: "), std::string::npos);
    EXPECT_TRUE(fs::exists(temp / "left.txt")) << "no folder is emptied without a session";
    EXPECT_EQ(IndexOf(road_->PlugInLog(), "Idle task uninstalled"), std::string::npos);
}

TEST_F(UiRoadTest, InEngineModeThePlugInHasNeitherListenerNorIdleTask)
{
    SimUiRoadOptions options = Options();
    // The local client service is left in its normal mode, so engine mode alone accounts for the
    // missing listener and idle task.
    options.engineMode = true;
    Start(options);
    ASSERT_TRUE(road_->WaitForJournal("loop: running", kDeadline));
    EXPECT_FALSE(road_->WaitReady(500ms)) << "no listener in engine mode";
    ASSERT_EQ(road_->Terminate(kDeadline), 0) << road_->HostStderr();

    const std::vector<std::string> journal = road_->HostJournal();
    EXPECT_EQ(IndexOf(journal, "0x186200kVyIdleTaskKey"), std::string::npos);
    EXPECT_EQ(IndexOf(journal, "workspace: "), std::string::npos);
    EXPECT_EQ(IndexOf(road_->PlugInLog(), "Idle task uninstalled"), std::string::npos);
}

TEST_F(UiRoadTest, ABusyPortGivesTheStartUpAlertAndTheRestOfStartUpRuns)
{
    // Port 0 lets the system pick a free port, which the road is then told to use. The socket
    // lives until the end of the test and so keeps the port taken; connections to it are closed at
    // once.
    SimListenSocket busy;
    ASSERT_TRUE(busy.Bind("127.0.0.1", 0) && busy.Listen(4, [](int accepted) { ::close(accepted); }))
        << busy.ErrorText();
    SimUiRoadOptions options = Options();
    options.localPort1 = busy.Port();
    Start(options);
    ASSERT_TRUE(road_->WaitForJournal("loop: running", kDeadline));
    EXPECT_FALSE(road_->WaitReady(kDeadline)) << "the alert says at once that the listener is not there";

    // The alert's text contains line breaks, so the journal is searched as one string rather than
    // line by line.
    const std::string journal = ReadText(road_->Folder() / "host.journal");
    const std::string head = "alert: startup-modal \"Error initializing client comunications.\n";
    const std::string tail = "\nZel will not be available.\nPlease close InDesign and try again.\" (0, 1, 3)\n";
    const std::size_t start = journal.find(head);
    ASSERT_NE(start, std::string::npos) << journal;
    // The search starts at the head, so the tail found belongs to this alert and not to earlier
    // text.
    const std::size_t end = journal.find(tail, start);
    ASSERT_NE(end, std::string::npos) << journal;
    // With an empty reason the tail would begin exactly where the head ends, at start +
    // head.size(). Being further on means at least one character stands between them.
    EXPECT_GT(end, start + head.size()) << "the listener's reason stands between the two lines";
    // A listener that could not start does not stop start-up: the idle task is installed all the
    // same, and its removal is checked after shut-down.
    EXPECT_NE(journal.find("idle: installed \"0x186200kVyIdleTaskKey\""), std::string::npos);

    ASSERT_EQ(road_->Terminate(kDeadline), 0) << road_->HostStderr();
    const std::vector<std::string> log = road_->PlugInLog();
    EXPECT_NE(IndexOf(log, "Idle task uninstalled"), std::string::npos);
    EXPECT_EQ(IndexOf(log, "Local listener stopped"), std::string::npos) << "shut-down has no listener to stop";
}
} // namespace
