/*
 * Turns server events into single lines of text and keeps them in memory and, when one is set, in
 * a file. AddRequest and AddReverse compose a line and hand it to Add, the one place that stores
 * it, so memory and file agree on the order. One mutex guards the lines and the file pointer. Add
 * wakes the threads in WaitFor, which search the stored lines, so a line added before the wait
 * began counts as well.
 */
#include "testing/SimEventLog.h"

#include <array>
#include <cstdio>
#include <utility>

#include "common/VyTextUtils.h"

namespace {

struct CommandEntry
{
    int code;
    const char* name;
};

// Keep the size equal to the number of rows: with fewer rows the rest would hold code 0 and a null
// name, from which CommandName cannot build a string.
constexpr std::array<CommandEntry, 13> kCommandNames = {{
    {55, "SCGetPreferences"},
    {58, "SCLogin"},
    {59, "SCLogout"},
    {101, "SCMakePDF"},
    {102, "SCRegisterEngine"},
    {103, "SCUnregisterEngine"},
    {202, "SCCreateDocPages"},
    {208, "SCApplyDocPages"},
    {236, "SCMakeDocumentPDF"},
    {272, "SCPlaceEis"},
    {282, "SCMakeRelatedEditor"},
    {285, "SCMergeRelatedInDesignDoc"},
    {293, "SCApplyPasteDocBoxes"},
}};

// Escapes quotes and backslashes only; line breaks are left to OneLine, which Add applies to the
// finished line.
std::string QuotedText(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// One line per event: a line feed inside becomes the two characters "\n".
std::string OneLine(std::string line)
{
    std::string out;
    out.reserve(line.size());
    for (char c : line) {
        if (c == '\n')
            out += "\\n";
        else if (c != '\r')
            out += c;
    }
    return out;
}

} // namespace

SimEventLog::~SimEventLog()
{
    if (file_ != nullptr)
        std::fclose(file_);
}

bool SimEventLog::SetFile(const std::filesystem::path& file)
{
    // The new file is opened before the old one is closed, so a failure leaves the log writing
    // where it did. Lines added earlier are not copied into the new file.
    std::FILE* opened = std::fopen(file.c_str(), "a");
    if (opened == nullptr)
        return false;
    std::lock_guard<std::mutex> lock(mutex_);
    if (file_ != nullptr)
        std::fclose(file_);
    file_ = opened;
    return true;
}

void SimEventLog::Add(std::string line)
{
    line = OneLine(std::move(line));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (file_ != nullptr) {
            std::fputs(line.c_str(), file_);
            std::fputc('\n', file_);
            std::fflush(file_);
        }
        // The move comes after the file output because the line's content can no longer be relied
        // on afterwards.
        lines_.push_back(std::move(line));
    }
    // Notifying after the lock is released lets a woken waiter take the mutex straight away.
    added_.notify_all();
}

void SimEventLog::AddRequest(const SimRequest& request)
{
    std::string line = "request " + std::to_string(request.connection) + " " + request.operation;
    if (request.operation == "ExecCommand") {
        line += " " + std::to_string(request.commandType);
        if (const std::string name = CommandName(request.commandType); !name.empty())
            line += " " + name;
        if (request.params)
            line += " " + ValueText(*request.params);
    }
    Add(std::move(line));
}

void SimEventLog::AddReverse(const SimReverseEntry& entry)
{
    std::string line = "reverse " + std::to_string(entry.channel) + " " + entry.operation + " " +
                       std::to_string(entry.argument) + " error=" + std::to_string(entry.error);
    if (entry.answered && entry.operation == "testConnection")
        line += " value=" + std::to_string(entry.value);
    if (entry.faultCode != 0 || !entry.faultText.empty())
        line += " fault=" + std::to_string(entry.faultCode) + " " + QuotedText(entry.faultText);
    if (entry.connectionClosed)
        line += " closed";
    line += " session=" + std::to_string(entry.sessionId);
    Add(std::move(line));
}

std::vector<std::string> SimEventLog::Lines() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The copy is made under the lock, so the caller can walk through it while other threads add
    // lines.
    return lines_;
}

bool SimEventLog::WaitFor(const std::function<bool(const std::string&)>& predicate,
                          std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    // Kept outside the lambda so that each wake-up tests only the lines added since the last one;
    // this relies on lines_ never shrinking.
    std::size_t checked = 0;
    return added_.wait_for(lock, timeout, [&] {
        for (; checked < lines_.size(); ++checked) {
            // The predicate runs with the mutex held and must not call this log's locking methods,
            // as the mutex is not recursive.
            if (predicate(lines_[checked]))
                return true;
        }
        return false;
    });
}

bool SimEventLog::WaitForText(const std::string& text, std::chrono::milliseconds timeout) const
{
    return WaitFor([&](const std::string& line) { return line.find(text) != std::string::npos; }, timeout);
}

std::string SimEventLog::ValueText(const SimValue& value)
{
    switch (value.kind) {
    case SimValue::Kind::Empty:
        return "-";
    case SimValue::Kind::Int:
    case SimValue::Kind::Bool:
        return std::to_string(value.number);
    case SimValue::Kind::Double:
    case SimValue::Kind::Float: {
        char text[64];
        // "%g" keeps six significant digits: 1234567.0 is written as 1.23457e+06.
        std::snprintf(text, sizeof text, "%g", value.real);
        return text;
    }
    case SimValue::Kind::String:
        return QuotedText(Utf16ToUtf8(value.text));
    case SimValue::Kind::CString:
    case SimValue::Kind::DateTime:
    case SimValue::Kind::Date:
    case SimValue::Kind::Time:
        return QuotedText(value.narrow);
    case SimValue::Kind::Base64:
        return "base64(" + std::to_string(value.bytes.size()) + ")";
    case SimValue::Kind::File:
        return "file(" + QuotedText(Utf16ToUtf8(value.text)) + ", " + std::to_string(value.bytes.size()) + ")";
    case SimValue::Kind::Array: {
        // Nested arrays go through the same function: a list holding the row 20001, [7], 0 is
        // written as [[20001, [7], 0]].
        std::string text = "[";
        for (std::size_t i = 0; i < value.items.size(); ++i)
            text += (i == 0 ? "" : ", ") + ValueText(value.items[i]);
        return text + "]";
    }
    case SimValue::Kind::Unknown:
        break;
    }
    return "?";
}

std::string SimEventLog::CommandName(int commandType)
{
    // A code outside the table gives an empty name, which AddRequest leaves out of its line.
    for (const CommandEntry& entry : kCommandNames) {
        if (entry.code == commandType)
            return entry.name;
    }
    return {};
}
