#pragma once
// A content server for tests: the generated nskel service on a loopback port, scripted per command.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "testing/SimAnswer.h"
#include "testing/SimConnectionThreads.h"
#include "testing/SimJournal.h"
#include "testing/SimListenSocket.h"
#include "testing/SimLoginRow.h"
#include "testing/SimRequest.h"
#include "testing/SimReverseRequest.h"

class SimService;

/** How a simulated server listens. */
struct SimServerOptions
{
    // Numeric address to bind; the loopback address unless a test needs another.
    std::string bindAddress = "127.0.0.1";
    // 0: a free port, read back after binding.
    int port = 0;
    // PEM file with the server's private key and certificate chain; empty: plain HTTP.
    std::string tlsKeyFile;
    // False: bind the port but do not listen yet, so connections are refused until Listen.
    bool listen = true;
};

/**
    Stands in for the content server over a real socket. Each accepted connection is served on its
    own thread by a copy of the generated `nskel` service (keep-alive, chunked answers), so
    connections are served concurrently. Requests may come chunked, compressed and with DIME
    attachments of any size (kept in memory). `ExecCommand` answers with the script of the request's
    command code (a function of the request, or a fixed answer), else the default answer (an empty
    `vys:CResponseData`); `testConnection` answers value 1 unless a test-connection answer is set;
    every other operation gets the generated default (a "method not implemented" fault). Every
    request handled by ExecCommand, testConnection or clientConnect is recorded in the journal
    before its answer is written. Unless scripted, a login (command 58) is answered with the login
    row (SimLoginRow) and the preferences (command 55) with DefaultPreferences().

    Reverse channels, one per client session, as a content server keeps them: a connection on
    which a client announces itself with clientConnect (session id recorded as the request's
    `idSesion`) is answered and kept; from then on the server is the client on it and sends the
    reverse script's requests one by one, each recorded in the journal (SimReverseEntry) with the
    answer or fault and whether the client closed the connection. A newer clientConnect of the same
    session replaces that session's channel; the channels of other sessions stay. The script is one
    queue: a request for a session (SimReverseRequest::ToSession) goes over that session's channel
    only, any other over the first channel free to send it; when a channel's connection closes, the
    requests not sent yet wait for the next channel that may take them. A new channel's first
    request goes out 50 ms after the clientConnect answer at the earliest, so that the two never
    reach the client in one read. A channel with nothing to send holds the connection until the
    client closes it, CloseReverseChannel, a newer channel of its session or Stop. Fault injection:
    the next n clientConnect requests answered with a fault (FailClientConnect), logins answered
    with an error entry (SetLoginError), the server's side of a channel closed
    (CloseReverseChannel), every new channel closed by the server a while after it opened
    (SetReverseChannelLifetime), and a server that is unreachable for a while
    (SimServerOptions::listen false, then Listen).

    Scripts run on connection threads, one call at a time per connection; set them before the
    requests they answer. Stop (also run by the destructor) wakes and joins every thread.
    Not copyable.
*/
class SimulatedServer
{
public:
    using Script = std::function<SimAnswer(const SimRequest&)>;
    // Answers a request from kept state (a document store); none leaves it to the default answers.
    using Store = std::function<std::optional<SimAnswer>(const SimRequest&)>;

    SimulatedServer();
    ~SimulatedServer();
    SimulatedServer(const SimulatedServer&) = delete;
    SimulatedServer& operator=(const SimulatedServer&) = delete;

    // Binds (and listens, unless options say not yet). False with ErrorText on failure.
    bool Start(const SimServerOptions& options = {});
    // Starts listening on the port bound by Start.
    bool Listen();
    void Stop();

    int Port() const { return listener_.Port(); }
    bool IsTls() const { return tls_; }
    // "http://<host>:<port>" or "https://...".
    std::string Endpoint(const std::string& host = "127.0.0.1") const;
    const std::string& ErrorText() const { return errorText_; }

    // An empty script removes the code's script or answer.
    void SetScript(int commandType, Script script);
    void SetAnswer(int commandType, SimAnswer answer);
    void SetDefaultAnswer(SimAnswer answer);
    // Asked for every command without a script, before the login, preferences and default answers;
    // a script or answer set for a code (faults included) wins over it. None removes it, and the
    // session-end listener with it (a store that goes takes both: SimDocStore::Attach sets both).
    void SetStore(Store store);
    // Every answer to the command waits this long before it is written (the request is journaled
    // at once): a slow server for one command. 0 removes it; a script's own delay, when longer, stands.
    void SetDelay(int commandType, std::chrono::milliseconds delay);
    // Every answer to the command is held until ReleaseHeld (or Stop): a server that answers the
    // command only when the test lets it, however long that takes. The event line "hold
    // <connection> ExecCommand <code>" tells that a request is held; its request line follows once
    // its answer goes.
    void HoldAnswers(int commandType);
    // Lets every held answer go, and holds none from now on; the event line "release".
    void ReleaseHeld();
    // Answers testConnection from now on (its data fields are ignored); none restores value 1.
    void SetTestConnectionAnswer(std::optional<SimAnswer> answer);

    // Told when a client ends a session, as a content server sees it end: its logout (59) was
    // answered ("logout"), or its reverse channel ended from the client's side, closed or broken,
    // without a newer channel of the session ("channel-lost"). A channel the server hangs up
    // (CloseReverseChannel, the channel lifetime, Stop) ends no session. Called on a connection
    // thread, under none of the server's locks; a session may be told twice.
    using SessionEnd = std::function<void(int sessionId, const std::string& how)>;
    void SetSessionEndListener(SessionEnd listener);
    // Ends a session the server finds gone by other means (an engine that stopped answering):
    // tells the listener as above.
    void EndSession(int sessionId, const std::string& how);

    // Replaces the requests not sent yet; a waiting channel starts sending them at once.
    void SetReverseScript(std::vector<SimReverseRequest> requests);
    // Appends to the requests not sent yet.
    void AddReverseRequests(std::vector<SimReverseRequest> requests);
    // Requests of the script not sent yet.
    std::size_t PendingReverseRequests();
    // The server hangs up the session's reverse channel (shutdown of its connection); session 0:
    // every open channel. False when there was none.
    bool CloseReverseChannel(int sessionId = 0);
    // Whether the session has an open channel; session 0: whether any session has.
    bool HasReverseChannel(int sessionId = 0);
    // The sessions with an open channel, in the order their channels opened.
    std::vector<int> ReverseChannelSessions();
    // Waits until a reverse channel is open and idle with nothing left it could send (so the client
    // is idle on it): the session's channel, or with session 0 at least one channel and every open
    // channel; false on time-out.
    bool WaitForIdleReverseChannel(std::chrono::milliseconds timeout, int sessionId = 0);
    // Waits until channels of at least `count` sessions are open; false on time-out.
    bool WaitForReverseChannels(std::size_t count, std::chrono::milliseconds timeout);
    // Every channel opened from now on is hung up by the server once it has been open this long
    // (after the request under way, if any); none: channels are kept.
    void SetReverseChannelLifetime(std::optional<std::chrono::milliseconds> lifetime);
    // Answers the next `count` clientConnect requests with a fault, which closes their connection.
    void FailClientConnect(int count);
    // Answers every login with this error entry (code, text) from now on.
    void SetLoginError(int code, std::wstring text);
    // The row later logins are answered with (unless command 58 is scripted).
    void SetLoginRow(SimLoginRow row);
    // The 37 preference elements answered to command 55 unless it is scripted: texts at 20, 21
    // and 35 carry "%ZelHOST%" (twice in 21), every bool, int and text element set to a value
    // other than its field's initial one.
    static std::vector<SimValue> DefaultPreferences();

    SimJournal& Journal() { return journal_; }

private:
    friend class SimService;

    struct ReverseChannel;
    // A request of the reverse script; a channel that waits out its delay claims it meanwhile.
    struct QueuedReverseRequest
    {
        SimReverseRequest request;
        int claimedBy = 0;  // the claiming channel's number; 0: none
    };

    SimAnswer AnswerFor(const SimRequest& request);
    SimAnswer ScriptedAnswer(const SimRequest& request);
    SimAnswer LoginAnswer(const SimRequest& request);
    // False when this clientConnect is to be refused (one of the injected failures used up).
    bool AcceptClientConnect();
    // Runs the session's reverse channel on a connection whose clientConnect was answered; returns
    // when its connection ended or the server stops.
    void RunReverseChannel(SimService& connection, int socket, int sessionId);
    // Next request for `channel`; none when the channel is to end (closed, superseded, stopping).
    std::optional<SimReverseRequest> NextReverseRequest(ReverseChannel& channel, int socket);
    // The first request of the script the channel may send and no other channel has taken; end
    // when none. Under reverseMutex_.
    std::deque<QueuedReverseRequest>::iterator ReverseRequestFor(const ReverseChannel& channel);
    // Whether the channel is open and idle with nothing in the script it could send. Under
    // reverseMutex_.
    bool IsIdle(const ReverseChannel& channel);
    std::optional<SimAnswer> TestConnectionAnswer();
    void Accept(int socket);
    void Serve(SimService* connection, int socket);
    // Sleeps for `delay`, or less when the server stops.
    void SleepFor(std::chrono::milliseconds delay);
    // Takes a connection's socket out of Stop's reach before it is closed and its number reused.
    void ForgetSocket(int socket);
    bool Fail(const std::string& text);

    std::unique_ptr<SimService> service_;
    SimJournal journal_;
    std::string errorText_;
    SimListenSocket listener_;
    bool tls_ = false;
    std::atomic<bool> stopping_{false};
    std::mutex sleepMutex_;
    std::condition_variable sleepWake_;

    SimConnectionThreads connections_;
    int connectionCount_ = 0;  // accept thread only

    std::mutex scriptMutex_;
    std::map<int, Script> scripts_;
    Store store_;
    SimAnswer defaultAnswer_;
    std::map<int, std::chrono::milliseconds> delays_;
    std::set<int> held_;
    bool released_ = false;  // under sleepMutex_
    std::optional<SimAnswer> testConnectionAnswer_;
    SessionEnd sessionEnd_;
    SimLoginRow loginRow_;
    int loginsAnswered_ = 0;

    std::mutex reverseMutex_;
    std::condition_variable reverseWake_;
    std::deque<QueuedReverseRequest> reverseScript_;
    // The open channels, in the order they opened; each lives on its connection's thread.
    std::vector<ReverseChannel*> channels_;
    int reverseChannels_ = 0;
    int clientConnectFailures_ = 0;
    std::optional<std::chrono::milliseconds> reverseLifetime_;
};
