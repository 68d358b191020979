#pragma once
// The simulated content server's event journal: one text line per event, also kept in a file.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "testing/SimRequest.h"
#include "testing/SimReverseEntry.h"
#include "testing/SimValue.h"

/**
    Events of a simulated server in the order they happened, each one line of text: the requests
    it handled (from the request journal) and what its engine driver sent and got back. Lines are
    kept in memory and, once a file is set, appended to it and flushed one by one, so that a
    script or a test can read the file while the server runs. Line feeds inside a line are written
    as "\n". Thread-safe. Not copyable.

    Request lines read "request <connection> <operation>" and, for ExecCommand, the command code,
    its name when known and the parameter slots, e.g.
        request 1 ExecCommand 58 SCLogin [4, "host", "engine", "********", 0]
    The journal masks a login's password before the line is made.
*/
class SimEventLog
{
public:
    SimEventLog() = default;
    ~SimEventLog();
    SimEventLog(const SimEventLog&) = delete;
    SimEventLog& operator=(const SimEventLog&) = delete;

    // Appends to the file from now on (created when missing); false when it cannot be opened.
    bool SetFile(const std::filesystem::path& file);

    void Add(std::string line);
    // The request's line, as described above.
    void AddRequest(const SimRequest& request);
    // "reverse <channel> <operation> <argument> error=<n>", then "value=<n>" for an answered
    // testConnection, "fault=<code> \"<text>\"" for a fault, "closed" when the client hung up, and
    // "session=<id>" last: the session of the channel.
    void AddReverse(const SimReverseEntry& entry);

    std::vector<std::string> Lines() const;
    // Waits until a line satisfies the predicate; false on time-out.
    bool WaitFor(const std::function<bool(const std::string&)>& predicate, std::chrono::milliseconds timeout) const;
    // Waits until a line contains the text; false on time-out.
    bool WaitForText(const std::string& text, std::chrono::milliseconds timeout) const;

    // A value as event lines write it: ints and bools as numbers, texts quoted, arrays in brackets,
    // empty slots as "-".
    static std::string ValueText(const SimValue& value);
    // A few command names of the protocol ("SCLogin"), or empty.
    static std::string CommandName(int commandType);

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable added_;
    std::vector<std::string> lines_;
    std::FILE* file_ = nullptr;
};
