#pragma once
// The simulated content server's record of every request and connection.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "testing/SimEventLog.h"
#include "testing/SimRequest.h"
#include "testing/SimReverseEntry.h"

/**
    The requests a simulated server handled, in the order their handling finished, the requests it
    sent over reverse channels, in the order they were sent, and counts of its connections. Thread-safe: connection threads add while tests read; readers return copies.
    With an output file set, the whole journal is rewritten there (as JSON) after every request.
    The password of a login request (command 58, slot 3) is recorded masked as "********".
    Not copyable.
*/
class SimJournal
{
public:
    SimJournal() = default;
    SimJournal(const SimJournal&) = delete;
    SimJournal& operator=(const SimJournal&) = delete;

    void Add(SimRequest request);
    std::vector<SimRequest> Requests() const;
    std::size_t Size() const;
    // ExecCommand requests with this command code.
    int CountForCode(int commandType) const;
    // The ExecCommand requests with this command code, in arrival order.
    std::vector<SimRequest> RequestsForCode(int commandType) const;
    int CountForOperation(const std::string& operation) const;
    // Waits until at least `count` requests are recorded; false on time-out.
    bool WaitForSize(std::size_t count, std::chrono::milliseconds timeout) const;
    void Clear();

    void AddReverse(SimReverseEntry entry);
    std::vector<SimReverseEntry> ReverseEntries() const;
    // Waits until at least `count` reverse requests are recorded; false on time-out.
    bool WaitForReverseEntries(std::size_t count, std::chrono::milliseconds timeout) const;

    void NoteConnection();
    // A TLS server saw a connection whose first byte was not a TLS handshake record.
    void NoteClearText();
    void NoteHandshakeFailure();
    int Connections() const;
    int ClearTextConnections() const;
    int HandshakeFailures() const;

    void SetOutputFile(std::filesystem::path file);
    // The same events one line each (requests and reverse requests as they are recorded).
    SimEventLog& Events() { return events_; }
    // The journal as JSON text.
    std::string ToJson() const;

private:
    void WriteOutputFile() const;

    mutable std::mutex mutex_;
    mutable std::mutex fileMutex_;
    mutable std::condition_variable added_;
    std::vector<SimRequest> requests_;
    std::vector<SimReverseEntry> reverse_;
    int connections_ = 0;
    int clearText_ = 0;
    int handshakeFailures_ = 0;
    std::filesystem::path outputFile_;
    SimEventLog events_;
};
