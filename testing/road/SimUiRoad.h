#pragma once
// The road of the server's requests into the user's host: zelhost running the model and UI plug-ins
// headless, the simulated content server and local client service behind it, and a mkel client in
// front of the UI plug-in's local listener.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "testing/SimLocalClientService.h"
#include "testing/SimulatedServer.h"

class KelMiniSSvrProxy;

/** What a road starts: the programs and the host's scripted answers. */
struct SimUiRoadOptions
{
    std::filesystem::path hostProgram;
    std::filesystem::path modelPlugIn;
    std::filesystem::path uiPlugIn;
    // Further plug-ins, loaded after the model plug-in and before the UI plug-in (test add-ins).
    std::vector<std::filesystem::path> addIns;
    // The host's alert script: one button number per answer (none: every alert takes its default).
    std::vector<int> alertAnswers;
    // Stand-in documents the host opens with a view after start-up.
    std::vector<std::filesystem::path> openDocuments;
    // The session the local client service hands out (session id, user id, login name).
    SimSessionData session{41, 7, L"ana", 1};
    // HOST.LocalPort1, the UI plug-in's listener: a free port when 0.
    int localPort1 = 0;
    bool engineMode = false;
    // Runs zelhost interactive on the test's display (DISPLAY passed on) instead of headless: the
    // UI plug-in then shows its dialogs as windows.
    bool interactive = false;
};

/**
    One road in a temporary folder of its own. Start starts the simulated content server and the
    local client service on free loopback ports, writes the profile's "ZelClient.cfg" (127.0.0.1,
    scheme "http", HOST.LocalPort1 and HOST.LocalPort2, the engine's ports, engine mode as asked;
    mode 0600) and spawns zelhost with the profile, the journal file, the alert script and the
    plug-ins: headless without a display (so the UI plug-in answers its questions through the host's
    alert script), or, when asked, interactive on the test's display. The destructor kills a host still running and removes the folder. Not copyable.
*/
class SimUiRoad
{
public:
    explicit SimUiRoad(SimUiRoadOptions options);
    ~SimUiRoad();
    SimUiRoad(const SimUiRoad&) = delete;
    SimUiRoad& operator=(const SimUiRoad&) = delete;

    // False with ErrorText when a server or the host does not start.
    bool Start();
    const std::string& ErrorText() const { return errorText_; }

    // Asks AreYouReady until the listener answers m-bReady true; the answer's m-Hwnd. None on time-out,
    // and none at once when zelhost has ended or the UI plug-in's start-up alert says its listener
    // did not start (the journal, in the failed test's report, then says why).
    std::optional<long long> WaitReady(std::chrono::milliseconds timeout);
    // A client of the listener whose calls give up after 10 s.
    std::unique_ptr<KelMiniSSvrProxy> MakeProxy() const;
    // "http://127.0.0.1:<HOST.LocalPort1>".
    std::string Endpoint() const;

    // SIGTERM, then the exit code; none when zelhost did not end in time or died of a signal.
    std::optional<int> Terminate(std::chrono::milliseconds timeout);
    std::optional<int> WaitExit(std::chrono::milliseconds timeout);

    // The host's journal ("kind: text" lines) and the UI plug-in's log lines, as written so far.
    std::vector<std::string> HostJournal() const;
    std::vector<std::string> PlugInLog() const;
    // Waits until a journal line contains the text; false on time-out.
    bool WaitForJournal(const std::string& part, std::chrono::milliseconds timeout) const;
    std::string HostStderr() const;
    // The journal, the plug-in's log and zelhost's standard error in one text, for a failed test.
    std::string Report() const;

    // The content server answers document downloads (DownloadDoc) of this server file name with the
    // bytes from now on; a name it was not given answers error 14 "No such file".
    void ServeDocument(const std::wstring& serverName, std::string bytes);

    SimulatedServer& Server() { return server_; }
    SimLocalClientService& LocalClient() { return local_; }
    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path Profile() const { return folder_ / "profile"; }
    int LocalPort1() const { return localPort1_; }

private:
    bool Fail(const std::string& text);
    // The journal has the UI plug-in's alert that its listener did not start.
    bool ListenerFailed() const;
    void WriteProfile();
    bool SpawnHost();

    SimUiRoadOptions options_;
    std::filesystem::path folder_;
    std::string errorText_;
    SimulatedServer server_;
    SimLocalClientService local_;
    int localPort1_ = 0;
    pid_t pid_ = -1;
    std::optional<int> exitCode_;
    std::mutex servedMutex_;
    std::map<std::wstring, std::string> served_;
};
