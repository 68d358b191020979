#pragma once
// The simulated content server's side of engine mode: registrations and the engine requests it sends.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "testing/SimAnswer.h"
#include "testing/SimEngineRequest.h"
#include "testing/SimRequest.h"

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
    registration of the same session supersedes it or CloseClientConnection; client engines of
    other sessions keep theirs.

    Set the script before the registration that runs it; each registration runs it again.

    Dispatched requests (Dispatch) are work for whichever engine is free, as a content server hands
    its jobs out: every registered engine takes the next one whenever it has answered its last, so
    that the work spreads over the engines; each answer says which engine gave it. A request that
    names its documents waits while an engine works on any of them, and the later requests that
    share one wait behind it, so that work on a document goes to one engine at a time and in the
    order it was dispatched. A registration that replaces an engine's earlier one (the same host and
    port, or the same session), an unregistration (103) and a request that got no answer (the engine
    went) end that engine's share; a listening engine that went also ends its session, as the
    server finds it gone (SimulatedServer::EndSession, "engine-gone"). Such a request goes back to the front of the queue, unless the
    server's own record (SetCheckIns) shows that the engine's session checked one of its documents
    in after it was sent: that work was done, and it is recorded as an answer that never came
    (SimEngineAnswer::checkedInUnanswered, event "engine-answer-lost"), not sent again.

    Stop (also run by the destructor) ends kept connections and waits for them, for running scripts
    and for dispatched requests under way; a listener request waits at most the receive time-out for
    its answer. Not copyable.
*/
class SimEngineDriver
{
public:
    SimEngineDriver(SimulatedServer& server, SimEventLog& events);
    ~SimEngineDriver();
    SimEngineDriver(const SimEngineDriver&) = delete;
    SimEngineDriver& operator=(const SimEngineDriver&) = delete;

    // Takes over the server's answers to SCRegisterEngine and SCUnregisterEngine (answered with no
    // data).
    void Install();
    void SetScript(std::vector<SimEngineRequest> script);
    // Seconds a request waits for its answer (default 120: tests hold commands in the engine's queue).
    void SetReceiveTimeout(int seconds);
    // How many check-ins of a document a session has made, as the server's document store counts
    // them; without it every request an engine left unanswered is sent again.
    using CheckIns = std::function<int(int sessionId, int documentId)>;
    void SetCheckIns(CheckIns checkIns);
    // The session an engine registered in; 0 for an engine not registered.
    int SessionOf(int engineId) const;

    // Runs the script against a listening engine now, on the calling thread, and returns the answers.
    std::vector<SimEngineAnswer> RunAgainst(const std::string& host, int port);
    // Sends one request to a listening engine on a new connection (event lines included).
    SimEngineAnswer Send(const std::string& host, int port, const SimEngineRequest& request, int index);

    // Appends to the work the registered engines share; request i of all dispatched so far (1 for
    // the first) is sent with index i.
    void Dispatch(std::vector<SimEngineRequest> requests);
    // Dispatched requests no engine has taken yet.
    std::size_t PendingDispatch() const;
    // The ids of the engines that take dispatched work now, ascending.
    std::vector<int> ActiveEngines() const;

    std::vector<SimEngineAnswer> Answers() const;
    // Waits until at least `count` answers arrived; false on time-out.
    bool WaitForAnswers(std::size_t count, std::chrono::milliseconds timeout) const;
    // The id the latest registration got; 0 before any.
    int LastEngineId() const { return lastEngineId_; }
    void Stop();

    // Ends every client engine's connection from the server's side (after the request under way,
    // if any).
    void CloseClientConnection();

private:
    /** A registration that takes dispatched work. */
    struct Engine
    {
        int kind = 0;
        std::string host;
        int port = 0;
        int sessionId = 0;
    };

    /** A dispatched request taken by an engine, with the check-ins of its documents when it was taken. */
    struct Job
    {
        int index = 0;
        SimEngineRequest request;
        int sessionId = 0;  // the taking engine's
        bool listener = false;  // taken by a listening engine
        std::map<int, int> checkIns;
    };

    // Records the registration, retiring the one it replaces; under mutex_.
    void Register(int engineId, Engine engine);
    void OnListenerRegistered(int engineId, std::string host, int port, int sessionId);
    // A listening engine's share of the dispatched work, until it is retired or Stop.
    void ServeDispatched(int engineId, std::string host, int port);
    // The next dispatched request for a current engine whose documents no engine works on, waiting up
    // to `wait`; none when there is none or the engine is no longer current.
    std::optional<Job> TakeDispatched(int engineId, std::chrono::milliseconds wait);
    // The first queued request whose documents neither an engine nor an earlier queued request
    // holds; under mutex_.
    std::deque<std::pair<int, SimEngineRequest>>::iterator NextFree();
    // The engine answered the job: its documents are free again.
    void Finish(const Job& job);
    // A job that got no answer: sent again (at the front), unless the engine's session checked its
    // documents in meanwhile; the engine is retired.
    void GiveBack(int engineId, Job job);
    SimAnswer Unregister(const SimRequest& request);
    // The client-engine form: runs the script over the registration's own connection, then holds
    // the connection until the engine closes it, a newer registration or CloseClientConnection.
    void RunOnConnection(struct soap& accepted, int socket, int engineId);
    void RunScriptOnConnection(struct soap& accepted, int socket, int engineId,
                               const std::vector<SimEngineRequest>& script);
    bool IsCurrentClientEngine(int engineId) const;
    // Whether the engine is registered and not replaced, unregistered or gone; under mutex_.
    bool IsActive(int engineId) const { return !stopping_ && engines_.count(engineId) != 0; }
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
    // The current registrations, by engine id.
    std::map<int, Engine> engines_;
    // The current client engine of each session.
    std::map<int, int> clientEngines_;
    std::deque<std::pair<int, SimEngineRequest>> work_;
    // The documents of the jobs engines are working on.
    std::multiset<int> busyDocuments_;
    CheckIns checkIns_;
    int dispatched_ = 0;
    // The kept client-engine connections being served; each socket stays open until its entry goes.
    std::set<int> connectionSockets_;
    bool stopping_ = false;
};
