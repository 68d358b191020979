#pragma once
// A local client service for tests: the generated ckel service on a loopback port, scripted.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "testing/SimConnectionThreads.h"
#include "testing/SimListenSocket.h"

class SimLocalClientConnection;

/** The session the service hands out in answer to GetDatosSesion. */
struct SimSessionData
{
    int sessionId = 0;
    int userId = 0;
    std::wstring userName;
    int checkinAction = 0;
};

/** One GetDatosSesion request as the service received it. */
struct SimLocalClientCall
{
    int connection = 0;
    std::chrono::system_clock::time_point time;
};

/**
    Stands in for the local client service that hands the model plug-in its session: the generated
    `ckel` service on 127.0.0.1 at a free port, each accepted connection served on its own thread.
    The mode decides how GetDatosSesion is answered: with the scripted session data, with a SOAP
    fault, with bytes that are not HTTP (then the connection is closed), or not at all (the request
    is read and the connection held open until Stop). A service started without listening has its
    port bound, so a client's connection is refused. Every GetDatosSesion request is journaled
    before it is answered, whatever the mode.

    Set the mode and the answer before the requests they concern. Stop (also run by the destructor)
    wakes and joins every thread. Not copyable.
*/
class SimLocalClientService
{
public:
    enum class Mode { Answer, Fault, MalformedHttp, Silent };

    SimLocalClientService();
    ~SimLocalClientService();
    SimLocalClientService(const SimLocalClientService&) = delete;
    SimLocalClientService& operator=(const SimLocalClientService&) = delete;

    // Binds the loopback port (0: a free one), and listens unless told not to. False with ErrorText
    // on failure.
    bool Start(bool listen = true, int port = 0);
    void Stop();

    int Port() const { return listener_.Port(); }
    // "http://127.0.0.1:<port>".
    std::string Endpoint() const;
    const std::string& ErrorText() const { return errorText_; }

    void SetMode(Mode mode);
    void SetAnswer(SimSessionData answer);

    std::vector<SimLocalClientCall> Calls() const;
    int Connections() const;
    // Waits until at least `count` calls are journaled; false on time-out.
    bool WaitForCalls(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    friend class SimLocalClientConnection;

    // What a connection does with a request it read: called on its thread.
    Mode Record(int connection);
    SimSessionData Answer() const;
    // Blocks until Stop.
    void Hold();
    void Accept(int socket);
    bool Fail(const std::string& text);

    std::unique_ptr<SimLocalClientConnection> service_;
    std::string errorText_;
    SimListenSocket listener_;
    std::atomic<bool> stopping_{false};

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    Mode mode_ = Mode::Answer;
    SimSessionData answer_;
    std::vector<SimLocalClientCall> calls_;
    int connections_ = 0;

    SimConnectionThreads threads_;
};
