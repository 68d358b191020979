#include "common/VyLogger.h"

#include "common/VyFileUtils.h"
#include "common/VyTextUtils.h"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <fmt/xchar.h>

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000; // 100 ns intervals
constexpr std::int64_t kTicksPerMicrosecond = 10;
constexpr std::uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ULL;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;

std::string_view LevelName(int level)
{
    switch (level) {
    case 0:
        return "TRACE";
    case 1:
        return "DEBUG";
    case 2:
        return "INFO";
    case 3:
        return "WARN";
    case 4:
        return "ERROR";
    case 5:
        return "CRITICAL";
    case 6:
        return "OFF";
    default:
        return "?";
    }
}

// FNV-1a-64 over the 4 little-endian bytes of the operating system's thread id.
std::uint64_t ThreadHash()
{
    const auto id = static_cast<std::uint32_t>(::gettid());
    std::uint64_t hash = kFnvOffsetBasis;
    for (int shift = 0; shift < 32; shift += 8) {
        hash ^= (id >> shift) & 0xFF;
        hash *= kFnvPrime;
    }
    return hash;
}

// What a thread keeps from line to line: its line buffer, its thread field and the stamp of the last
// second it wrote in. A thread's objects are destroyed when it ends, and the main thread's when the
// process exits, before the static objects whose destructors may still log: once they are gone, the
// thread's later lines are made without them.
thread_local bool tThreadCachesGone = false; // trivially destructible: readable to the thread's end

struct ThreadCaches
{
    fmt::memory_buffer line;
    std::string field = std::to_string(ThreadHash());
    std::int64_t stampedSeconds = std::numeric_limits<std::int64_t>::min();
    std::string stamp;

    ~ThreadCaches() { tThreadCachesGone = true; }
};

// The calling thread's caches; null once they are destroyed.
ThreadCaches* Caches()
{
    if (tThreadCachesGone)
        return nullptr;
    thread_local ThreadCaches caches;
    return &caches;
}

// The system clock as 100 ns intervals since 1970-01-01 00:00 UTC.
std::int64_t ReadClockTicks()
{
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;
    return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Whole seconds, rounded towards minus infinity.
std::int64_t SecondsOf(std::int64_t ticks)
{
    std::int64_t seconds = ticks / kTicksPerSecond;
    if (ticks % kTicksPerSecond < 0)
        --seconds;
    return seconds;
}

std::tm UtcTime(std::int64_t seconds)
{
    return fmt::gmtime(static_cast<std::time_t>(seconds));
}

// Appends "dd-mm-YYYY][HH:MM:SS" of the UTC time, kept per thread for the second it was made for.
void AppendSecondsStamp(fmt::memory_buffer& out, std::int64_t seconds, ThreadCaches* caches)
{
    if (caches == nullptr) {
        fmt::format_to(std::back_inserter(out), "{:%d-%m-%Y][%H:%M:%S}", UtcTime(seconds));
        return;
    }
    if (seconds != caches->stampedSeconds) {
        caches->stamp = fmt::format("{:%d-%m-%Y][%H:%M:%S}", UtcTime(seconds));
        caches->stampedSeconds = seconds;
    }
    out.append(caches->stamp);
}

// One whole write per call, so that concurrent writers do not split the text. Never throws.
void WriteStream(std::FILE* stream, std::string_view text) noexcept
{
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

void ReportProblem(std::string_view what) noexcept
{
    try {
        WriteStream(stderr, fmt::format("VyLogger: {}\n", what));
    } catch (...) {
        WriteStream(stderr, "VyLogger: cannot report a logging problem\n");
    }
}

bool IsControl(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// Appends the message with every control character written as an escape (\n, \r, \xNN), so that
// one event is one line whatever text a peer sent.
void AppendEscaped(fmt::memory_buffer& out, std::string_view message)
{
    for (const char c : message) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n')
            out.append(std::string_view("\\n"));
        else if (c == '\r')
            out.append(std::string_view("\\r"));
        else if (IsControl(c))
            fmt::format_to(std::back_inserter(out), "\\x{:02X}", byte);
        else
            out.push_back(c);
    }
}

// Appends the complete line numbered number, ending in a line feed.
void AppendLine(fmt::memory_buffer& out, std::uint64_t number, int level, std::string_view message)
{
    const std::int64_t ticks = ReadClockTicks();
    const std::int64_t seconds = SecondsOf(ticks);
    const std::int64_t microseconds = (ticks - seconds * kTicksPerSecond) / kTicksPerMicrosecond;
    ThreadCaches* caches = Caches();
    fmt::format_to(std::back_inserter(out), "{} [", number);
    AppendSecondsStamp(out, seconds, caches);
    fmt::format_to(std::back_inserter(out), ".{:06d}] [", microseconds);
    if (caches != nullptr)
        out.append(caches->field);
    else
        fmt::format_to(std::back_inserter(out), "{}", ThreadHash());
    fmt::format_to(std::back_inserter(out), "] [{}] ", LevelName(level));
    // Most messages hold nothing to escape: they are copied as they are.
    if (std::none_of(message.begin(), message.end(), IsControl))
        out.append(message);
    else
        AppendEscaped(out, message);
    out.push_back('\n');
}

// The calling thread's line buffer, emptied; `own` once the thread's caches are gone. Its capacity is
// kept from line to line, unless an unusually long line grew it.
fmt::memory_buffer& LineBuffer(fmt::memory_buffer& own)
{
    constexpr std::size_t kKeptCapacity = 64 * 1024;
    ThreadCaches* caches = Caches();
    if (caches == nullptr)
        return own;
    fmt::memory_buffer& buffer = caches->line;
    if (buffer.capacity() > kKeptCapacity)
        buffer = fmt::memory_buffer();
    buffer.clear();
    return buffer;
}

} // namespace

VyLogger& VyLogger::GetInstance()
{
    // Never destroyed: objects destroyed at exit may still log, and every line is already flushed.
    static VyLogger* const instance = new VyLogger();
    return *instance;
}

VyLogger::VyLogger()
{
    VyModuleState::Watch(this);
}

void VyLogger::Forget()
{
    std::lock_guard lock(mutex_);
    stream_.close();
    folder_.clear();
    name_ = "app";
    maxFileSize_ = 5242880;
    written_ = 0;
    maxFiles_ = 20;
    lineCounter_ = 0;
    level_ = 0;
    echo_ = false;
}

std::filesystem::path VyLogger::FallbackFolder()
{
    const std::string profile = GetUserProfileFolder();
    if (!profile.empty())
        return std::filesystem::path(profile) / "zellogs";
    std::error_code error;
    std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    return (error || temporary.empty() ? std::filesystem::path("/tmp") : temporary) / "zellogs";
}

void VyLogger::SetName(std::string name)
{
    std::lock_guard lock(mutex_);
    if (name != name_)
        stream_.close();
    name_ = std::move(name);
}

void VyLogger::SetFolder(std::filesystem::path folder)
{
    std::lock_guard lock(mutex_);
    if (folder != folder_)
        stream_.close();
    folder_ = std::move(folder);
}

void VyLogger::SetMaxFileSize(std::uint64_t bytes)
{
    std::lock_guard lock(mutex_);
    maxFileSize_ = bytes;
}

void VyLogger::SetMaxFiles(std::size_t files)
{
    std::lock_guard lock(mutex_);
    maxFiles_ = files < 1 ? 1 : files;
}

void VyLogger::SetLevel(int level)
{
    level_.store(level, std::memory_order_relaxed);
}

int VyLogger::GetLevel() const
{
    return level_.load(std::memory_order_relaxed);
}

void VyLogger::SetEcho(bool echo)
{
    std::lock_guard lock(mutex_);
    echo_ = echo;
}

void VyLogger::Log(int level, std::string_view message) noexcept
{
    if (level < GetLevel())
        return;
    try {
        fmt::memory_buffer own;
        fmt::memory_buffer& line = LineBuffer(own);
        AppendLine(line, lineCounter_.fetch_add(1) + 1, level, message);
        WriteLine(std::string_view(line.data(), line.size()));
    } catch (const std::exception& error) {
        ReportProblem(fmt::format("cannot format a line: {}", error.what()));
    } catch (...) {
        ReportProblem("cannot format a line");
    }
}

std::string VyLogger::FormatLine(int level, std::string_view message)
{
    fmt::memory_buffer line;
    AppendLine(line, lineCounter_.fetch_add(1) + 1, level, message);
    return fmt::to_string(line);
}

void VyLogger::WriteLine(std::string_view line) noexcept
{
    try {
        std::lock_guard lock(mutex_);
        if (!stream_.is_open())
            OpenFile();
        // A file that has nothing yet takes the line even when it is longer than the limit: rolling
        // over at once would leave an empty file behind and push an older one out of the cap.
        if (stream_.is_open() && written_ > 0 && maxFileSize_ < written_ + line.size()) {
            stream_.close();
            OpenFile();
        }
        if (echo_)
            WriteStream(stdout, line);
        if (!stream_.is_open()) {
            WriteStream(stderr, line);
            return;
        }
        if (!stream_.Write(line)) {
            // Close a file that failed, so that the next line opens a file again.
            stream_.close();
            ReportProblem("cannot write to the log file");
            WriteStream(stderr, line);
            return;
        }
        written_ += line.size();
    } catch (...) {
        ReportProblem("cannot write a line");
    }
}

std::filesystem::path VyLogger::MakeFileName() const
{
    const std::tm time = UtcTime(SecondsOf(ReadClockTicks()));
    const std::string fileName = fmt::format("{}_{:%Y%m%d_%H%M%S}.log", name_, time);
    return (folder_.empty() ? FallbackFolder() : folder_) / std::filesystem::path(fileName);
}

void VyLogger::OpenFile()
{
    written_ = 0;
    const std::filesystem::path path = MakeFileName();
    std::error_code error;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        ReportProblem(fmt::format("create_directories: cannot create the log folder \"{}\": {}",
                                  path.parent_path().string(), error.message()));
        return;
    }
    if (!stream_.open(path)) {
        ReportProblem(fmt::format("cannot open the log file \"{}\"", path.string()));
        return;
    }
    RemoveOldFiles(path);
}

void VyLogger::RemoveOldFiles(const std::filesystem::path& keep) noexcept
{
    try {
        // "<name>_YYYYMMDD_HHMMSS.log": the names sort by the time they were opened.
        const std::string prefix = name_ + "_";
        constexpr std::size_t kStampLength = 15;
        std::vector<std::filesystem::path> files;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(keep.parent_path(), error)) {
            const std::string file = entry.path().filename().string();
            if (file.size() == prefix.size() + kStampLength + 4 && file.rfind(prefix, 0) == 0 &&
                file.compare(file.size() - 4, 4, ".log") == 0)
                files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        for (std::size_t i = 0; i + maxFiles_ < files.size(); ++i) {
            if (files[i] != keep)
                std::filesystem::remove(files[i], error);
        }
    } catch (...) {
        ReportProblem("cannot remove old log files");
    }
}

template <typename Argument>
void VyLogger::LogOneArgument(int level, std::string_view format, const Argument& argument) noexcept
{
    if (level < GetLevel())
        return;
    std::string message;
    try {
        message = fmt::format(fmt::runtime(format), argument);
    } catch (const std::exception& error) {
        try {
            ReportProblem(fmt::format("format error \"{}\" in format string \"{}\"", error.what(),
                                      format));
        } catch (...) {
            ReportProblem("format error");
        }
        return;
    }
    Log(level, message);
}

void VyLogger::LogCString(int level, std::string_view format, const char* argument) noexcept
{
    LogOneArgument(level, format, argument);
}

void VyLogger::LogString(int level, std::string_view format, const std::string& argument) noexcept
{
    LogOneArgument(level, format, argument);
}

void VyLogger::LogError(std::string_view format, const char* argument) noexcept
{
    LogCString(VyLogLevel::kError, format, argument);
}

void VyLogger::LogErrorString(std::string_view format, const std::string& argument) noexcept
{
    GetInstance().LogString(VyLogLevel::kError, format, argument);
}

void VyLogger::LogFormatted(int level, std::wstring_view format, const std::wstring& argument) noexcept
{
    if (level < GetLevel())
        return;
    try {
        std::wstring message;
        try {
            message = fmt::format(fmt::runtime(format), argument);
        } catch (const fmt::format_error&) {
            message.assign(format);
        }
        Log(level, Utf16ToUtf8Lossy(message));
    } catch (...) {
        ReportProblem("cannot format a wide line");
    }
}

void LogErrorCString(std::string_view format, const char* argument) noexcept
{
    VyLogger::GetInstance().LogError(format, argument);
}

void LogErrorFormatted(std::wstring_view format, const std::wstring& argument) noexcept
{
    VyLogger::GetInstance().LogFormatted(VyLogLevel::kError, format, argument);
}
