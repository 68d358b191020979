#pragma once
// A formula image service for tests: form POSTs over plain HTTP on a loopback port, scripted answers.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testing/SimListenSocket.h"

/** One scripted answer: a status and a body; with a stall, the headers and the first byte of the
    body go out at once and the rest after the stall (cut short by Stop). With silence nothing is
    sent until it has passed; a Stop during the silence closes the connection unanswered, and so does
    the client hanging up (counted by HangUps). */
struct SimFormulaReply
{
    int status = 200;
    std::string body;
    std::chrono::milliseconds stall{0};
    std::chrono::milliseconds silence{0};
};

/** What the service saw of one request: header names in lower case. */
struct SimFormulaRequest
{
    std::string method;
    std::string target;
    std::map<std::string, std::string> headers;
    std::string body;
};

/**
    Stands in for the formula image service on 127.0.0.1 (a free port). Each connection carries one
    request (its body read by Content-Length) and is answered with "Connection: close": the next
    scripted reply, else 200 with a small EPS (a 40 by 20 bounding box). Every request is recorded
    before it is answered. Connections are served one at a time on the accept thread. Not copyable.
*/
class SimFormulaService
{
public:
    SimFormulaService() = default;
    ~SimFormulaService();
    SimFormulaService(const SimFormulaService&) = delete;
    SimFormulaService& operator=(const SimFormulaService&) = delete;

    /** False with ErrorText when the port cannot be opened. */
    bool Start();
    void Stop();

    /** "http://127.0.0.1:<port>/render". */
    std::string Url() const;
    const std::string& ErrorText() const { return listener_.ErrorText(); }

    void Push(SimFormulaReply reply);
    std::vector<SimFormulaRequest> Requests() const;
    /** Connections that the client closed while the service kept silent. */
    int HangUps() const;

    /** The decoded value of a field of an "application/x-www-form-urlencoded" body; empty when
        absent. */
    static std::string FormField(const std::string& body, const std::string& name);

private:
    void Serve(int socket);
    SimFormulaReply NextReply();
    // True when the silence ended early: Stop, or the client hung up.
    bool KeepSilent(int socket, std::chrono::milliseconds silence);

    SimListenSocket listener_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::deque<SimFormulaReply> replies_;
    std::vector<SimFormulaRequest> requests_;
    int hangUps_ = 0;
};
