/*
 * Writes a text report when a fatal signal hits the process, then lets the signal take its
 * previous course. Install stores the folder and version in fixed buffers, gives the calling
 * thread an alternate stack and replaces the signal actions; OnFatalSignal later reads those
 * buffers, writes the report, restores the old action and raises the signal again. The reporting
 * code formats into fixed buffers and writes straight to a descriptor, because heap and stdio
 * locks may be held at the moment of the crash. Alternate stacks belong to single threads, so each
 * further thread needs its own PrepareThread and ReleaseThread.
 */
#include "InDesignModel/Core/ZelCrashHandler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kSignalCount = std::size(kFatalSignals);
constexpr std::size_t kFolderCapacity = 4096;
constexpr std::size_t kVersionCapacity = 64;
constexpr int kMaxFrames = 128;
constexpr std::size_t kAltStackSize = 128 * 1024;

// Everything the handler reads is prepared before it can run.
char gFolder[kFolderCapacity];
char gVersion[kVersionCapacity];
// Runs parallel to kFatalSignals: entry i is the action that signal i had before Install.
struct sigaction gPrevious[kSignalCount];
void* gFrames[kMaxFrames];
bool gInstalled = false;
std::atomic<bool> gEntered{false};
std::atomic<bool> gFaultInHandler{false};
// Set only for a stack that PrepareThread allocated, so null also stands for a thread that uses a
// stack from elsewhere.
thread_local void* tAltStack = nullptr;

static_assert(std::atomic<bool>::is_always_lock_free, "the handler's guard must be lock-free");

// The largest 64-bit value, 18446744073709551615, has 20 digits.
constexpr std::size_t kMaxDigits = 20;

// Writes the decimal digits of the value (at most kMaxDigits, no terminator); returns their count.
std::size_t FormatDecimal(std::uint64_t value, char* text)
{
    std::size_t count = 0;
    // Digits come out lowest first, so 305 is stored as 5, 0, 3 and then reversed. Testing after
    // the first digit makes 0 come out as one digit and not as empty text.
    do {
        text[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    std::reverse(text, text + count);
    return count;
}

// Async-signal-safe output to one file descriptor, with hand-written number formatting.
class ReportWriter
{
public:
    explicit ReportWriter(int fd) : fd_(fd) {}

    void Text(const char* text) { Bytes(text, std::strlen(text)); }

    void Bytes(const char* bytes, std::size_t length)
    {
        // write may take only part of the bytes or be interrupted by a signal, so the rest is
        // tried again; on another error the remainder is dropped, as there is nowhere to report
        // it.
        while (length > 0) {
            const ssize_t written = ::write(fd_, bytes, length);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return;
            bytes += written;
            length -= static_cast<std::size_t>(written);
        }
    }

    void Unsigned(std::uint64_t value)
    {
        char text[kMaxDigits];
        Bytes(text, FormatDecimal(value, text));
    }

    void Signed(std::int64_t value)
    {
        if (value < 0) {
            Text("-");
            // Negating the lowest 64-bit value directly would overflow. Adding 1 first avoids
            // that: -5 becomes -4, then 4, then 5.
            Unsigned(static_cast<std::uint64_t>(-(value + 1)) + 1);
            return;
        }
        Unsigned(static_cast<std::uint64_t>(value));
    }

    void Hex(std::uintptr_t value)
    {
        char text[2 + 2 * sizeof value] = {'0', 'x'};
        // Fills from the right, lowest four bits first, and keeps leading zeros, so with 8-byte
        // addresses the text is 18 characters long.
        for (std::size_t i = 0; i < 2 * sizeof value; ++i)
            text[sizeof text - 1 - i] = "0123456789abcdef"[(value >> (4 * i)) & 0xF];
        Bytes(text, sizeof text);
    }

    // Appends the whole file, read piece by piece.
    void CopyOf(const char* path)
    {
        const int in = ::open(path, O_RDONLY | O_CLOEXEC);
        if (in < 0)
            return;
        char buffer[4096];
        for (;;) {
            const ssize_t count = ::read(in, buffer, sizeof buffer);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                break;
            Bytes(buffer, static_cast<std::size_t>(count));
        }
        ::close(in);
    }

private:
    int fd_;
};

// Builds a zero-terminated text in a fixed buffer, cutting what does not fit.
class FixedText
{
public:
    FixedText(char* buffer, std::size_t capacity) : buffer_(buffer), capacity_(capacity) { buffer_[0] = '\0'; }

    void Append(const char* text)
    {
        while (*text != '\0' && length_ + 1 < capacity_)
            buffer_[length_++] = *text++;
        buffer_[length_] = '\0';
    }

    void AppendUnsigned(std::uint64_t value)
    {
        char text[kMaxDigits + 1];
        text[FormatDecimal(value, text)] = '\0';
        Append(text);
    }

private:
    char* buffer_;
    std::size_t capacity_;
    std::size_t length_ = 0;
};

const char* SignalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "?";
    }
}

std::int64_t EpochSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

void WriteReport(int signal, const siginfo_t* info)
{
    const pid_t pid = ::getpid();
    const std::int64_t seconds = EpochSeconds();

    // The folder has at most 4095 characters and the rest of the name at most 61 (16 + 20 + 1 + 20
    // + 4), so with the terminator the name fits without being cut.
    char path[kFolderCapacity + 64];
    FixedText name(path, sizeof path);
    name.Append(gFolder);
    name.Append("/zelmodelplugin-");
    name.AppendUnsigned(static_cast<std::uint64_t>(pid));
    name.Append("-");
    name.AppendUnsigned(static_cast<std::uint64_t>(seconds));
    name.Append(".txt");

    // O_EXCL keeps an existing report from being overwritten; if the name is taken or the folder
    // is missing, no report is written. Mode 0600 leaves the file to its owner.
    const int fd = ::open(path, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // Faults on purpose once the file exists, to exercise a crash inside the handler. The volatile
    // qualifiers keep the optimiser from removing the store.
    if (gFaultInHandler.load()) {
        volatile int* volatile nowhere = nullptr;
        *nowhere = 1;
    }

    ReportWriter out(fd);
    out.Text("Zel model plug-in crash report\nversion: ");
    out.Text(gVersion);
    out.Text("\nsignal: ");
    out.Signed(signal);
    out.Text(" (");
    out.Text(SignalName(signal));
    out.Text(")\nsi_code: ");
    out.Signed(info != nullptr ? info->si_code : 0);
    out.Text("\nfault address: ");
    out.Hex(info != nullptr ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0);
    out.Text("\npid: ");
    out.Signed(pid);
    out.Text("\nthread id: ");
    out.Signed(static_cast<std::int64_t>(::syscall(SYS_gettid)));
    out.Text("\ntime: ");
    out.Signed(seconds);
    out.Text(" (seconds since 1970-01-01 00:00 UTC)\nbacktrace:\n");
    // The plain facts are already written by now, so they remain if unwinding a damaged stack
    // faults. The addresses go to a static array, not to the alternate stack.
    const int frames = ::backtrace(gFrames, kMaxFrames);
    ::backtrace_symbols_fd(gFrames, frames, fd);
    out.Text("maps:\n");
    out.CopyOf("/proc/self/maps");
    ::close(fd);
}

std::size_t IndexOf(int signal)
{
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        if (kFatalSignals[i] == signal)
            return i;
    }
    return kSignalCount;
}

void OnFatalSignal(int signal, siginfo_t* info, void*)
{
    const int savedErrno = errno;
    // Only the first entry writes a report. A second fault, in the handler itself or on another
    // thread, skips to restoring and raising, so a crash in WriteReport cannot start another
    // report.
    if (!gEntered.exchange(true))
        WriteReport(signal, info);
    // The signal stays blocked until the handler returns; then the re-raised one ends the process
    // under the previous action.
    const std::size_t index = IndexOf(signal);
    if (index < kSignalCount)
        ::sigaction(signal, &gPrevious[index], nullptr);
    ::syscall(SYS_tgkill, ::getpid(), ::syscall(SYS_gettid), signal);
    errno = savedErrno;
}

bool IsOurAction(const struct sigaction& action)
{
    // SA_SIGINFO is checked first because sa_sigaction and sa_handler may share storage, and the
    // flag tells which of them is valid.
    return (action.sa_flags & SA_SIGINFO) != 0 && action.sa_sigaction == &OnFatalSignal;
}

void CopyInto(char* buffer, std::size_t capacity, const char* text)
{
    FixedText(buffer, capacity).Append(text);
}

} // namespace

bool ZelCrashHandler::Install(const std::filesystem::path& folder, const char* versionText)
{
    const std::string& folderText = folder.native();
    // The size must stay below the capacity to leave room for the terminator; a longer path is
    // refused, as a cut one would name another folder.
    if (folderText.empty() || folderText.size() >= kFolderCapacity)
        return false;
    if (!PrepareThread())
        return false;
    CopyInto(gFolder, sizeof gFolder, folderText.c_str());
    CopyInto(gVersion, sizeof gVersion, versionText != nullptr ? versionText : "");
    // A repeated call only renews the folder and version and prepares the calling thread.
    // Registering again would store our own handler in gPrevious, and the raised signal would then
    // return to it.
    if (gInstalled)
        return true;

    // The first call loads the unwinder, which must not happen inside the handler.
    void* warmUp[1];
    ::backtrace(warmUp, 1);

    struct sigaction action{};
    action.sa_sigaction = &OnFatalSignal;
    sigemptyset(&action.sa_mask);
    // SA_ONSTACK runs the handler on the alternate stack, without which a stack overflow would
    // leave it no room to run.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        if (::sigaction(kFatalSignals[i], &action, &gPrevious[i]) != 0) {
            // Undoes what was already replaced: if the signal at index 2 fails, those at 1 and 0
            // get their former actions back.
            while (i-- > 0)
                ::sigaction(kFatalSignals[i], &gPrevious[i], nullptr);
            ReleaseThread();
            return false;
        }
    }
    gEntered.store(false);
    gInstalled = true;
    return true;
}

void ZelCrashHandler::Uninstall()
{
    if (!gInstalled)
        return;
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        struct sigaction current{};
        // An action that other code has set since Install is left alone; restoring ours over it
        // would remove that handler.
        if (::sigaction(kFatalSignals[i], nullptr, &current) == 0 && IsOurAction(current))
            ::sigaction(kFatalSignals[i], &gPrevious[i], nullptr);
    }
    gInstalled = false;
    ReleaseThread();
}

bool ZelCrashHandler::IsInstalled()
{
    return gInstalled;
}

bool ZelCrashHandler::PrepareThread()
{
    stack_t current{};
    // An alternate stack the thread already has is kept, and tAltStack stays null, so
    // ReleaseThread will not free memory it does not own.
    if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0)
        return true;
    const long minimum = ::sysconf(_SC_SIGSTKSZ);
    // Takes the larger of 128 KiB and the system's suggested size; when sysconf gives no positive
    // value, 128 KiB is used.
    const std::size_t size = std::max(kAltStackSize, minimum > 0 ? static_cast<std::size_t>(minimum) : 0);
    void* memory = std::malloc(size);
    if (memory == nullptr)
        return false;
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = size;
    if (::sigaltstack(&stack, nullptr) != 0) {
        std::free(memory);
        return false;
    }
    tAltStack = memory;
    return true;
}

void ZelCrashHandler::ReleaseThread()
{
    if (tAltStack == nullptr)
        return;
    stack_t current{};
    // The stack has to be disabled before its memory is freed, or a later signal would run on
    // freed memory. If other code has since installed a different stack, that one stays active and
    // only our memory is freed.
    if (::sigaltstack(nullptr, &current) == 0 && current.ss_sp == tAltStack && (current.ss_flags & SS_DISABLE) == 0) {
        stack_t disable{};
        disable.ss_flags = SS_DISABLE;
        ::sigaltstack(&disable, nullptr);
    }
    std::free(tAltStack);
    tAltStack = nullptr;
}

void ZelCrashHandler::SetFaultInHandlerForTesting(bool fault)
{
    gFaultInHandler.store(fault);
}
