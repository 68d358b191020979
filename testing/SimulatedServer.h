#pragma once
// A content server for tests: the generated nskel service on a loopback port, scripted per command.

#include <atomic>
#include <chrono>
#include <condition_variable>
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
#include "testing/SimJournal.h"
#include "testing/SimRequest.h"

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
    request handled by ExecCommand or testConnection is recorded in the journal before its answer is
    written.

    Scripts run on connection threads, one call at a time per connection; set them before the
    requests they answer. Stop (also run by the destructor) wakes and joins every thread.
    Not copyable.
*/
class SimulatedServer
{
public:
    using Script = std::function<SimAnswer(const SimRequest&)>;

    SimulatedServer();
    ~SimulatedServer();
    SimulatedServer(const SimulatedServer&) = delete;
    SimulatedServer& operator=(const SimulatedServer&) = delete;

    // Binds (and listens, unless options say not yet). False with ErrorText on failure.
    bool Start(const SimServerOptions& options = {});
    // Starts listening on the port bound by Start.
    bool Listen();
    void Stop();

    int Port() const { return port_; }
    bool IsTls() const { return tls_; }
    // "http://<host>:<port>" or "https://...".
    std::string Endpoint(const std::string& host = "127.0.0.1") const;
    const std::string& ErrorText() const { return errorText_; }

    void SetScript(int commandType, Script script);
    void SetAnswer(int commandType, SimAnswer answer);
    void SetDefaultAnswer(SimAnswer answer);
    // Answers testConnection from now on (its data fields are ignored); none restores value 1.
    void SetTestConnectionAnswer(std::optional<SimAnswer> answer);

    SimJournal& Journal() { return journal_; }

private:
    friend class SimService;

    struct Connection
    {
        std::thread thread;
        std::atomic<bool> done{false};
    };

    SimAnswer AnswerFor(const SimRequest& request);
    std::optional<SimAnswer> TestConnectionAnswer();
    void AcceptLoop();
    void Serve(SimService* connection, int socket);
    // Sleeps for `delay`, or less when the server stops.
    void SleepFor(std::chrono::milliseconds delay);
    void ReapFinished();
    // Takes a connection's socket out of Stop's reach before it is closed and its number reused.
    void ForgetSocket(int socket);
    bool Fail(const std::string& text);

    std::unique_ptr<SimService> service_;
    SimJournal journal_;
    std::string errorText_;
    int listenSocket_ = -1;
    int port_ = 0;
    bool tls_ = false;
    bool listening_ = false;
    std::atomic<bool> stopping_{false};
    std::mutex sleepMutex_;
    std::condition_variable sleepWake_;
    std::thread acceptThread_;

    std::mutex connectionsMutex_;
    std::vector<std::unique_ptr<Connection>> connections_;
    std::set<int> openSockets_;
    int connectionCount_ = 0;

    std::mutex scriptMutex_;
    std::map<int, Script> scripts_;
    SimAnswer defaultAnswer_;
    std::optional<SimAnswer> testConnectionAnswer_;
};
