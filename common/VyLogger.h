#pragma once
// The process-wide log file: numbered, UTC-stamped lines, rolled over at a size limit.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include "common/VyModuleState.h"
#include "common/detail/LogFile.h"

/** The logger's levels, for the level argument of VyLogger's members. */
namespace VyLogLevel
{
inline constexpr int kTrace = 0;
inline constexpr int kDebug = 1;
inline constexpr int kInfo = 2;
inline constexpr int kWarn = 3;
inline constexpr int kError = 4;
inline constexpr int kCritical = 5;
inline constexpr int kOff = 6;
} // namespace VyLogLevel

/**
    The one file logger of a process. Every line carries its number (1 for the first line of the
    process), the UTC date and time to the microsecond, the calling thread and the level name:
        17 [05-03-2024][14:07:09.004211] [<thread>] [INFO] message
    Lines go to "<base name>_YYYYMMDD_HHMMSS.log" (UTC time of opening) in the folder, LF-terminated
    and flushed one by one. A line that would take the file past the size limit starts a new file;
    a line ending exactly at the limit stays. Files opened within the same second share a name and
    are appended to. Each time a file opens, the oldest files of the same base name in the folder
    are deleted so that at most the file limit (20 until set) remain.

    A message's control characters are written escaped ("\\n", "\\r", "\\xNN"): one call, one line.

    Levels: 0 TRACE, 1 DEBUG, 2 INFO, 3 WARN, 4 ERROR, 5 CRITICAL, 6 OFF, any other "?". Lines below
    the threshold are dropped before anything is formatted.

    Any thread may log. Numbering and stamping happen before the mutex, so lines may reach the file
    out of number order; whole lines never interleave. Configure (name, folder, limit, echo) before
    other threads log.

    Logging never throws. When the folder or the file cannot be made, the line goes to standard
    error (and to the echo) and the next line tries again; a format string that {fmt} rejects gives
    one line on standard error. The instance is never destroyed, so objects destroyed at exit may
    still log; VyModuleState::ForgetAll closes its file and puts back every setting and the line
    count as a fresh process has them. Not copyable.
*/
class VyLogger final : private VyForgettable
{
public:
    static VyLogger& GetInstance();

    VyLogger(const VyLogger&) = delete;
    VyLogger& operator=(const VyLogger&) = delete;

    /** Base name of the log files, UTF-8; "app" until set. A new name or folder closes the open
        file: the next line opens one under the new name and folder. */
    void SetName(std::string name);
    /** Folder of the log files, created with its parents when the first file opens. Until set (or
        when set empty): FallbackFolder(), never the current directory. */
    void SetFolder(std::filesystem::path folder);
    /** "zellogs" in the user profile folder ($HOME) as it is when a file opens, else in the
        temporary folder. */
    static std::filesystem::path FallbackFolder();
    /** Size limit of one file in bytes; 5 MiB until set. */
    void SetMaxFileSize(std::uint64_t bytes);
    /** Most files of this base name kept in the folder, the open one included; at least 1. */
    void SetMaxFiles(std::size_t files);
    void SetLevel(int level);
    int GetLevel() const;
    /** When on, every written line is also copied to standard output. */
    void SetEcho(bool echo);

    /** Formats and writes the UTF-8 message when level is at least the threshold. */
    void Log(int level, std::string_view message) noexcept;

    /** The complete line, ending in a line feed. Takes the next line number. */
    std::string FormatLine(int level, std::string_view message);
    /** Writes one complete line, opening or rolling over the file as needed. */
    void WriteLine(std::string_view line) noexcept;
    /** The path of a log file opened now. Reads the name and folder without the mutex: call it while
        no other thread configures the logger. */
    std::filesystem::path MakeFileName() const;

    /** Front ends: when level passes the threshold, format is applied to the one argument and the
        result logged. A format error is reported on standard error instead. */
    void LogCString(int level, std::string_view format, const char* argument) noexcept;
    void LogString(int level, std::string_view format, const std::string& argument) noexcept;
    /** LogCString at level 4 (ERROR). */
    void LogError(std::string_view format, const char* argument) noexcept;
    /** LogString at level 4 (ERROR) on the process-wide logger. */
    static void LogErrorString(std::string_view format, const std::string& argument) noexcept;
    /** Wide front end: when level passes the threshold, the wide format is applied to the one
        argument, the result converted to UTF-8 and logged. A format error logs the format text
        itself; a lone surrogate is written as U+FFFD. */
    void LogFormatted(int level, std::wstring_view format, const std::wstring& argument) noexcept;

private:
    VyLogger();

    void Forget() override;

    template <typename Argument>
    void LogOneArgument(int level, std::string_view format, const Argument& argument) noexcept;

    /** Opens a new file for appending; mutex held. On failure the file stays closed and the
        reason goes to standard error. */
    void OpenFile();
    /** Deletes the oldest files of the base name beyond the file limit; mutex held. */
    void RemoveOldFiles(const std::filesystem::path& keep) noexcept;

    std::mutex mutex_;
    vy_detail::LogFile stream_;
    std::filesystem::path folder_;
    std::string name_ = "app";
    std::uint64_t maxFileSize_ = 5242880;
    std::uint64_t written_ = 0;
    std::size_t maxFiles_ = 20;
    std::atomic<std::uint64_t> lineCounter_{0};
    std::atomic<int> level_{0};
    bool echo_ = false;
};

/** VyLogger::LogError on the process-wide logger. */
void LogErrorCString(std::string_view format, const char* argument) noexcept;

/** VyLogger::LogFormatted at level 4 (ERROR) on the process-wide logger. */
void LogErrorFormatted(std::wstring_view format, const std::wstring& argument) noexcept;
