#pragma once
// The simulated content server's side of engine mode: registrations and the engine requests it sends.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "testing/SimEngineRequest.h"

class SimulatedServer;
class SimEventLog;
struct soap;

/**
    Drives engines as the content server does. Installed on a simulated server, it answers
    `SCRegisterEngine` (102) with the engine ids 1, 2, ... in the order the registrations arrive.
    After a listening engine's registration (kind 0, host, port) it connects to that host and port
    as an "ide" client and runs its script of engine requests on a thread of its own, each
    request on a new connection; every request and every answer becomes a line of the event log
    ("engine-request ...", "engine-answer ..."). A client engine's registration (kind 1) is answered
    the same way, and the requests then travel over that registration's own connection, which the
    server keeps (the reverse-channel technique) until the engine closes it, a newer client-engine
    registration supersedes it or CloseClientConnection.

    Set the script before the registration that runs it; each registration runs it again. Stop
    (also run by the destructor) ends kept connections and waits for them and for running scripts;
    a listener request waits at most the receive time-out for its answer. Not copyable.
*/
class SimEngineDriver
{
public:
    SimEngineDriver(SimulatedServer& server, SimEventLog& events);
    ~SimEngineDriver();
    SimEngineDriver(const SimEngineDriver&) = delete;
    SimEngineDriver& operator=(const SimEngineDriver&) = delete;

    // Takes over the server's answer to SCRegisterEngine.
    void Install();
    void SetScript(std::vector<SimEngineRequest> script);
    // Seconds a request waits for its answer (default 120: tests hold commands in the engine's queue).
    void SetReceiveTimeout(int seconds);

    // Runs the script against a listening engine now, on the calling thread, and returns the answers.
    std::vector<SimEngineAnswer> RunAgainst(const std::string& host, int port);
    // Sends one request to a listening engine on a new connection (event lines included).
    SimEngineAnswer Send(const std::string& host, int port, const SimEngineRequest& request, int index);

    std::vector<SimEngineAnswer> Answers() const;
    // Waits until at least `count` answers arrived; false on time-out.
    bool WaitForAnswers(std::size_t count, std::chrono::milliseconds timeout) const;
    // The id the latest registration got; 0 before any.
    int LastEngineId() const { return lastEngineId_; }
    void Stop();

    // Ends the current client engine's connection from the server's side (after the request under
    // way, if any).
    void CloseClientConnection();

private:
    void OnListenerRegistered(std::string host, int port);
    // The client-engine form: runs the script over the registration's own connection, then holds
    // the connection until the engine closes it, a newer registration or CloseClientConnection.
    void RunOnConnection(struct soap& accepted, int socket, int engineId);
    void RunScriptOnConnection(struct soap& accepted, int socket, int engineId,
                               const std::vector<SimEngineRequest>& script);
    bool IsCurrentClientEngine(int engineId) const;
    void Record(const SimEngineAnswer& answer);

    SimulatedServer& server_;
    SimEventLog& events_;
    std::atomic<int> lastEngineId_{0};
    std::atomic<int> receiveTimeout_{120};

    mutable std::mutex mutex_;
    mutable std::condition_variable answered_;
    std::vector<SimEngineRequest> script_;
    std::vector<SimEngineAnswer> answers_;
    std::vector<std::thread> runners_;
    int clientEngineId_ = 0;
    // The kept client-engine connections being served; each socket stays open until its entry goes.
    std::set<int> connectionSockets_;
    bool stopping_ = false;
};
