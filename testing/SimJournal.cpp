/*
 * Collects what a simulated server handles under one mutex and mirrors it to an event log and an
 * optional JSON file. Add and AddReverse follow the same path: log the entry, append it under the
 * lock, wake the waiters, then rewrite the file from a fresh ToJson snapshot. The connection
 * counters change under the same lock but trigger no rewrite, so the file shows them as they stood
 * when an entry was last written. The mutex isn't recursive, so no method may hold it while
 * calling another that takes it.
 */
#include "testing/SimJournal.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

#include "testing/SimJson.h"

namespace
{

constexpr int kJournalLoginCommand = 58;
// Slots count from zero, so this is the fourth; a login with three slots or fewer has nothing to
// mask.
constexpr std::size_t kJournalPasswordSlot = 3;
constexpr const wchar_t* kMaskedPassword = L"********";

// The login's password is recorded masked (a fixed text that tells nothing of its length), so that
// neither the journal nor its output file ever holds it.
void MaskPassword(SimRequest& request)
{
    if (request.operation != "ExecCommand" || request.commandType != kJournalLoginCommand || !request.params)
        return;
    std::vector<SimValue>& slots = request.params->items;
    if (slots.size() > kJournalPasswordSlot && slots[kJournalPasswordSlot].kind == SimValue::Kind::String)
        slots[kJournalPasswordSlot].text = kMaskedPassword;
}

} // namespace

void SimJournal::Add(SimRequest request)
{
    // Must come first, as both the event log and the list below are filled from this object.
    MaskPassword(request);
    events_.AddRequest(request);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(std::move(request));
    }
    // Waiters for requests and for reverse entries share this condition variable, so one wake-up
    // could go to a waiter whose own count hasn't changed.
    added_.notify_all();
    WriteOutputFile();
}

std::vector<SimRequest> SimJournal::Requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::size_t SimJournal::Size() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.size();
}

int SimJournal::CountForCode(int commandType) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(std::count_if(requests_.begin(), requests_.end(), [&](const SimRequest& request) {
        // The operation is checked too, so a request of another operation whose commandType holds
        // the same number isn't counted.
        return request.operation == "ExecCommand" && request.commandType == commandType;
    }));
}

std::vector<SimRequest> SimJournal::RequestsForCode(int commandType) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<SimRequest> found;
    std::copy_if(requests_.begin(), requests_.end(), std::back_inserter(found), [&](const SimRequest& request) {
        return request.operation == "ExecCommand" && request.commandType == commandType;
    });
    return found;
}

int SimJournal::CountForOperation(const std::string& operation) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(std::count_if(requests_.begin(), requests_.end(),
                                          [&](const SimRequest& request) { return request.operation == operation; }));
}

bool SimJournal::WaitForSize(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate runs before the first wait, so a count already reached returns at once; after
    // a time-out its last result is returned.
    return added_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

// Empties both lists and the counters in one step. The event log and the output path stay, and the
// output file keeps its old text until the next entry is recorded.
void SimJournal::Clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
    reverse_.clear();
    connections_ = 0;
    clearText_ = 0;
    handshakeFailures_ = 0;
}

void SimJournal::AddReverse(SimReverseEntry entry)
{
    events_.AddReverse(entry);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        reverse_.push_back(std::move(entry));
    }
    added_.notify_all();
    WriteOutputFile();
}

std::vector<SimReverseEntry> SimJournal::ReverseEntries() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return reverse_;
}

bool SimJournal::WaitForReverseEntries(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    return added_.wait_for(lock, timeout, [&] { return reverse_.size() >= count; });
}

void SimJournal::NoteConnection()
{
    std::lock_guard<std::mutex> lock(mutex_);
    ++connections_;
}

void SimJournal::NoteClearText()
{
    std::lock_guard<std::mutex> lock(mutex_);
    ++clearText_;
}

void SimJournal::NoteHandshakeFailure()
{
    std::lock_guard<std::mutex> lock(mutex_);
    ++handshakeFailures_;
}

int SimJournal::Connections() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return connections_;
}

int SimJournal::ClearTextConnections() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return clearText_;
}

int SimJournal::HandshakeFailures() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return handshakeFailures_;
}

void SimJournal::SetOutputFile(std::filesystem::path file)
{
    std::lock_guard<std::mutex> lock(mutex_);
    outputFile_ = std::move(file);
}

std::string SimJournal::ToJson() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    nlohmann::json json;
    json["connections"] = connections_;
    json["clearTextConnections"] = clearText_;
    json["handshakeFailures"] = handshakeFailures_;
    // These references stay valid while more keys are added, since nlohmann::json keeps an
    // object's members in a std::map.
    nlohmann::json& counts = json["countsByCode"] = nlohmann::json::object();
    nlohmann::json& requests = json["requests"] = nlohmann::json::array();
    for (const SimRequest& request : requests_) {
        requests.push_back(SimRequestToJson(request));
        if (request.operation == "ExecCommand") {
            const std::string code = std::to_string(request.commandType);
            // Codes become text keys: two requests with code 58 give "58": 2.
            counts[code] = counts.value(code, 0) + 1;
        }
    }
    nlohmann::json& reverse = json["reverse"] = nlohmann::json::array();
    for (const SimReverseEntry& entry : reverse_)
        reverse.push_back(SimReverseEntryToJson(entry));
    return json.dump(2);
}

void SimJournal::WriteOutputFile() const
{
    std::filesystem::path file;
    {
        // Held just for the copy, because ToJson below locks the same mutex again on this thread.
        std::lock_guard<std::mutex> lock(mutex_);
        file = outputFile_;
    }
    if (file.empty())
        return;
    // Taken before the snapshot is made, so writers take turns at the one temporary name and an
    // older snapshot can't replace a newer one.
    std::lock_guard<std::mutex> fileLock(fileMutex_);
    // Written aside and renamed, so a reader never sees half a journal.
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << ToJson() << '\n';
        if (!out)
            return;
    }
    // A failed rename is dropped: the earlier file stays in place and recording goes on.
    std::error_code ignored;
    std::filesystem::rename(temporary, file, ignored);
}
